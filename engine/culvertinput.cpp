// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/culvertinput.h"

#include <algorithm>
#include <cmath>

#include "engine/boxread.h"
#include "engine/charconv.h"

namespace corvane {
namespace {

// The box each key stands for, as the refusals name it.
struct KeyCaption {
  std::string_view key, caption;
};
constexpr KeyCaption kCaptions[] = {
    {"diameter", "Diameter"},
    {"span", "Span"},
    {"rise", "Rise"},
    {"side", "Side Height"},
    {"barrels", "Barrels"},
    {"n", "Manning's n"},
    {"length", "Length"},
    {"inlet-invert", "Inlet Invert"},
    {"outlet-invert", "Outlet Invert"},
    {"ke", "Entrance Loss ke"},
    {"discharge", "Design Discharge"},
    {"from", "From"},
    {"to", "To"},
    {"steps", "Steps"},
    {"tailwater-depth", "Tailwater Depth"},
    {"tailwater-elevation", "Tailwater Elevation"},
    {"tailwater-velocity", "Tailwater Velocity"},
    {"channel-width", "Channel Bottom Width"},
    {"channel-side", "Channel Side Slope"},
    {"channel-n", "Channel n"},
    {"channel-slope", "Channel Slope"},
    {"crest", "Crest Elevation"},
    {"crest-length", "Crest Length"},
    {"weir-coefficient", "Weir Coefficient"},
    {"allowable-elevation", "Allowable Elevation"},
    {"allowable-hw-over-rise", "Allowable HW/D"},
    {"sizes", "Sizes"},
};

std::string CaptionOf(std::string_view key) {
  for (const KeyCaption& k : kCaptions)
    if (k.key == key) return std::string(k.caption);
  return std::string(key);
}

// Numbers beyond this are no size of a culvert; they would only overflow the computation.
constexpr double kLargest = 1e9;

struct Refused {
  Message message;
};

Message Refusal(std::string text) { return {MessageIcon::Exclamation, "Culvert Input", std::move(text)}; }

class Reader {
 public:
  explicit Reader(const CulvertTexts& texts) : m_texts(texts) {}

  bool given(std::string_view key) const {
    const std::string_view t = m_texts.get(key);
    return t.find_first_not_of(" \t") != std::string_view::npos;
  }
  std::string_view text(std::string_view key) const { return m_texts.get(key); }

  double number(std::string_view key) const {
    const std::optional<double> v = ReadBoxNumber(m_texts.get(key));
    if (!v) throw Refused{Refusal("The " + CaptionOf(key) + " box does not hold a number.")};
    if (!(std::fabs(*v) <= kLargest)) throw Refused{Refusal("The " + CaptionOf(key) + " is too large.")};
    return *v;
  }
  double positive(std::string_view key) const {
    const double v = number(key);
    if (!(v > 0)) throw Refused{Refusal("Enter a " + CaptionOf(key) + " greater than 0.")};
    return v;
  }
  double notNegative(std::string_view key) const {
    const double v = number(key);
    if (v < 0) throw Refused{Refusal("Enter a " + CaptionOf(key) + " of 0 or more.")};
    return v;
  }
  int whole(std::string_view key, int lo, int hi) const {
    const double v = number(key);
    if (!(v >= lo && v <= hi) || v != std::floor(v))
      throw Refused{Refusal("Enter a whole number of " + CaptionOf(key) + " from " + std::to_string(lo) + " to " +
                            std::to_string(hi) + ".")};
    return static_cast<int>(v);
  }

 private:
  const CulvertTexts& m_texts;
};

std::string Trimmed(std::string_view t) {
  const auto b = t.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  const auto e = t.find_last_not_of(" \t");
  return std::string(t.substr(b, e - b + 1));
}

std::vector<BarrelSize> ReadSizes(std::string_view list, CulvertShape shape) {
  std::vector<BarrelSize> sizes;
  const auto bad = [&] {
    return Refused{Refusal(shape == CulvertShape::Box
                               ? "The Sizes box holds spans and rises greater than 0, as 6x4,8x5."
                               : "The Sizes box holds diameters greater than 0, separated by commas.")};
  };
  const auto read = [&](std::string_view t) {
    const std::optional<double> v = ReadBoxNumber(Trimmed(t));
    if (!v || !(*v > 0) || !(*v <= kLargest) || Trimmed(t).empty()) throw bad();
    return *v;
  };
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view item = list.substr(start, comma - start);
    if (shape == CulvertShape::Box) {
      const std::size_t x = item.find_first_of("xX");
      if (x == std::string_view::npos) throw bad();
      sizes.push_back({0, read(item.substr(0, x)), read(item.substr(x + 1))});
    } else {
      sizes.push_back({read(item), 0, 0});
    }
    start = comma + 1;
  }
  if (sizes.size() > 1000) throw Refused{Refusal("The Sizes box holds at most 1000 sizes.")};
  std::stable_sort(sizes.begin(), sizes.end(), [&](const BarrelSize& a, const BarrelSize& b) {
    if (shape != CulvertShape::Box) return a.diameter < b.diameter;
    const double aa = a.span * a.rise, ab = b.span * b.rise;
    return aa != ab ? aa < ab : a.rise < b.rise;
  });
  return sizes;
}

}  // namespace

bool IsCulvertKey(std::string_view key) {
  return std::find(kCulvertKeys.begin(), kCulvertKeys.end(), key) != kCulvertKeys.end();
}

bool CulvertTexts::set(std::string_view key, std::string text) {
  if (!IsCulvertKey(key)) return false;
  for (auto& [k, v] : m_entries)
    if (k == key) {
      v = std::move(text);
      return true;
    }
  m_entries.emplace_back(std::string(key), std::move(text));
  return true;
}

std::string_view CulvertTexts::get(std::string_view key) const {
  for (const auto& [k, v] : m_entries)
    if (k == key) return v;
  return {};
}

bool CulvertTexts::has(std::string_view key) const {
  return std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.first == key; });
}

CulvertReading ReadCulvertInputs(const CulvertTexts& texts) {
  CulvertReading out;
  CulvertInputs& in = out.inputs;
  const Reader r(texts);
  // The words first: they are usage errors, whatever the numbers.
  const std::string units = Trimmed(r.text("units"));
  if (units.empty() || units == "english") in.units = UnitSystem::English;
  else if (units == "si") in.units = UnitSystem::SI;
  else return out.usageError = "unknown units \"" + units + "\" (english or si)", out;
  const std::string shape = Trimmed(r.text("shape"));
  if (shape.empty() || shape == "circular") in.shape = CulvertShape::Circular;
  else if (shape == "box") in.shape = CulvertShape::Box;
  else if (shape == "elongated") in.shape = CulvertShape::Elongated;
  else return out.usageError = "unknown shape \"" + shape + "\" (circular, box or elongated)", out;
  if (const std::string inlet = Trimmed(r.text("inlet")); !inlet.empty()) {
    in.inlet = InletTypeByName(inlet);
    if (!in.inlet) return out.usageError = "unknown inlet \"" + inlet + "\"", out;
    if (in.inlet->shape != in.shape)
      return out.usageError = "the inlet " + inlet + " is for " + std::string(CulvertShapeName(in.inlet->shape)) +
                              " barrels",
             out;
  }
  const std::string credit = Trimmed(r.text("credit-exit-velocity"));
  if (credit == "true" || credit == "yes" || credit == "1") in.creditExitVelocity = true;
  else if (!(credit.empty() || credit == "false" || credit == "no" || credit == "0"))
    return out.usageError = "credit-exit-velocity is true or false", out;
  const int tailwaterKinds = int(r.given("tailwater-depth")) + int(r.given("tailwater-elevation")) +
                             int(r.given("channel-width") || r.given("channel-side") || r.given("channel-n") ||
                                 r.given("channel-slope"));
  if (tailwaterKinds > 1)
    return out.usageError = "one tailwater: a depth, an elevation or a downstream channel", out;
  if (r.given("tailwater-velocity") && !r.given("tailwater-depth") && !r.given("tailwater-elevation"))
    return out.usageError = "tailwater-velocity goes with tailwater-depth or tailwater-elevation", out;
  if (r.given("allowable-elevation") && r.given("allowable-hw-over-rise"))
    return out.usageError = "allowable-elevation or allowable-hw-over-rise, not both", out;
  const bool design = r.given("allowable-elevation") || r.given("allowable-hw-over-rise");
  if (r.given("sizes") && !design)
    return out.usageError = "sizes go with allowable-elevation or allowable-hw-over-rise", out;

  try {
    // The barrel.
    if (in.shape == CulvertShape::Box) {
      if (!design || r.given("span") || r.given("rise")) {
        in.span = r.positive("span");
        in.rise = r.positive("rise");
      }
    } else if (!design || r.given("diameter")) {
      in.diameter = r.positive("diameter");
    }
    if (in.shape == CulvertShape::Elongated) in.side = r.notNegative("side");
    in.barrels = r.given("barrels") ? r.whole("barrels", 1, 99) : 1;
    in.n = r.positive("n");
    in.length = r.positive("length");
    in.inletInvert = r.number("inlet-invert");
    in.outletInvert = r.number("outlet-invert");
    if (r.given("ke")) in.ke = r.notNegative("ke");
    // The discharges.
    in.designDischarge = r.positive("discharge");
    if (r.given("from") || r.given("to")) {
      in.from = r.positive("from");
      in.to = r.positive("to");
      if (!(*in.from < *in.to)) throw Refused{Refusal("The From discharge must be below the To discharge.")};
    }
    if (r.given("steps")) in.steps = r.whole("steps", 1, 1000);
    // The tailwater.
    if (r.given("tailwater-depth")) {
      in.tailwater = TailwaterKind::Depth;
      in.tailwaterDepth = r.number("tailwater-depth");
    } else if (r.given("tailwater-elevation")) {
      in.tailwater = TailwaterKind::Elevation;
      in.tailwaterElevation = r.number("tailwater-elevation");
    } else if (tailwaterKinds == 1) {
      in.tailwater = TailwaterKind::Channel;
      in.channel.bottomWidth = r.notNegative("channel-width");
      in.channel.sideSlope = r.notNegative("channel-side");
      if (!(in.channel.bottomWidth > 0 || in.channel.sideSlope > 0))
        throw Refused{Refusal("Enter a Channel Bottom Width or a Channel Side Slope greater than 0.")};
      in.channel.n = r.positive("channel-n");
      in.channel.slope = r.positive("channel-slope");
    }
    if (r.given("tailwater-velocity")) in.tailwaterVelocity = r.notNegative("tailwater-velocity");
    // The road.
    if (r.given("crest") || r.given("crest-length") || r.given("weir-coefficient")) {
      Roadway road;
      if (!r.given("crest")) throw Refused{Refusal("Enter the road's Crest Elevation.")};
      road.crest = r.number("crest");
      // Below the inlet the road would carry everything at no headwater the barrel can raise.
      if (!(road.crest > in.inletInvert))
        throw Refused{Refusal("The Crest Elevation must stand above the Inlet Invert.")};
      road.length = r.positive("crest-length");
      road.weirCoefficient = r.given("weir-coefficient") ? r.positive("weir-coefficient")
                                                         : (in.units == UnitSystem::English ? 3.0 : 0.552 * 3.0);
      in.roadway = road;
    }
    // The design.
    if (r.given("allowable-elevation")) in.allowableElevation = r.number("allowable-elevation");
    if (r.given("allowable-hw-over-rise")) in.allowableHwOverRise = r.positive("allowable-hw-over-rise");
    if (r.given("sizes")) in.sizes = ReadSizes(r.text("sizes"), in.shape);
  } catch (const Refused& refused) {
    out.refusal = refused.message;
  }
  return out;
}

CulvertTexts CulvertTextsOf(const CulvertInputs& in) {
  CulvertTexts t;
  const auto num = [&](std::string_view key, double v) { t.set(key, PlainNumber(v)); };
  t.set("units", in.units == UnitSystem::English ? "english" : "si");
  t.set("shape", std::string(CulvertShapeName(in.shape)));
  if (in.shape == CulvertShape::Box) {
    num("span", in.span);
    num("rise", in.rise);
  } else {
    num("diameter", in.diameter);
  }
  if (in.shape == CulvertShape::Elongated) num("side", in.side);
  num("barrels", in.barrels);
  num("n", in.n);
  num("length", in.length);
  num("inlet-invert", in.inletInvert);
  num("outlet-invert", in.outletInvert);
  t.set("inlet", std::string(EffectiveInlet(in).cliName));
  if (in.ke) num("ke", *in.ke);
  num("discharge", in.designDischarge);
  if (in.from && in.to) {
    num("from", *in.from);
    num("to", *in.to);
  }
  num("steps", in.steps);
  switch (in.tailwater) {
    case TailwaterKind::FreeOutfall: break;
    case TailwaterKind::Depth: num("tailwater-depth", in.tailwaterDepth); break;
    case TailwaterKind::Elevation: num("tailwater-elevation", in.tailwaterElevation); break;
    case TailwaterKind::Channel:
      num("channel-width", in.channel.bottomWidth);
      num("channel-side", in.channel.sideSlope);
      num("channel-n", in.channel.n);
      num("channel-slope", in.channel.slope);
      break;
  }
  if (in.tailwaterVelocity) num("tailwater-velocity", *in.tailwaterVelocity);
  if (in.creditExitVelocity) t.set("credit-exit-velocity", "true");
  if (in.roadway) {
    num("crest", in.roadway->crest);
    num("crest-length", in.roadway->length);
    num("weir-coefficient", in.roadway->weirCoefficient);
  }
  if (in.allowableElevation) num("allowable-elevation", *in.allowableElevation);
  if (in.allowableHwOverRise) num("allowable-hw-over-rise", *in.allowableHwOverRise);
  if (!in.sizes.empty()) {
    std::string list;
    for (const BarrelSize& s : in.sizes) {
      if (!list.empty()) list += ',';
      list += in.shape == CulvertShape::Box ? PlainNumber(s.span) + "x" + PlainNumber(s.rise) : PlainNumber(s.diameter);
    }
    t.set("sizes", list);
  }
  return t;
}

}  // namespace corvane

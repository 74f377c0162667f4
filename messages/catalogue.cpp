// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages/catalogue.h"

#include <array>

namespace corvane {
namespace {

// Built from the same list as MessageId and in the same order, so an id's value is its index here;
// the array's size follows from the list.
const std::array kCatalogue = {
#define CORVANE_MESSAGE_ENTRY(id, icon, title, text) Message{MessageIcon::icon, title, text},
    CORVANE_MESSAGES(CORVANE_MESSAGE_ENTRY)
#undef CORVANE_MESSAGE_ENTRY
};

}  // namespace

// The reference is to the constant table; at() throws std::out_of_range for a value outside it.
const Message& CatalogueMessage(MessageId id) { return kCatalogue.at(static_cast<std::size_t>(id)); }

// Appends to a copy, so the catalogue entry keeps its lead text for the next failure.
Message WithSystemText(MessageId id, std::string_view systemText) {
  Message m = CatalogueMessage(id);
  m.text.append(systemText);
  return m;
}

}  // namespace corvane

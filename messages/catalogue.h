// SPDX-License-Identifier: GPL-3.0-or-later
// Every message box of the program, in one place.
#pragma once

#include <string>
#include <string_view>

#include "messages/message.h"

namespace corvane {

// X(id, icon, title, text); texts joined from pieces exactly as the program shows them.
#define CORVANE_MESSAGES(X)                                                                        \
  X(ThreeDRegistration, Exclamation, "3D registration error",                                      \
    "Could not register this application with CTL3DV2.DLL")                                        \
  X(InputError, Exclamation, "Input Error", "Only numbers can be used in this field.")             \
  X(ChannelTypeUnknown, Exclamation, "Channel Type Unknown",                                       \
    "You must first select a channel type from the menu bar.")                                     \
  X(InsufficientInput, Information, "Insufficient Input Data",                                     \
    "All values for channel geometry must be entered \r"                                           \
    "before calculating a water-surface profile.")                                                 \
  X(SlopeError, Information, "Slope Error",                                                        \
    "The invert slope is used in the denominator of the profile calculations,"                     \
    " so, it cannot be zero.\r\r"                                                                  \
    "You can use 0.000001 to approximate a horizontal invert.")                                    \
  X(LengthError, Information, "Channel Length Error", "The channel length must be greater than zero.")    \
  X(DischargeError, Information, "Discharge Error", "The discharge must be greater than zero.")           \
  X(WidthError, Information, "Width Error", "The width must be greater than zero.")                       \
  X(DiameterError, Information, "Diameter Error", "The diameter must be greater than zero.")              \
  X(SpanError, Information, "Span Error", "The span must be greater than zero.")                          \
  X(RiseError, Information, "Rise Error", "The rise must be greater than zero.")                          \
  X(RoughnessError, Information, "Manning's N Error", "Manning's N must be greater than zero.")           \
  X(ControlDepthError, Information, "Control Depth Error",                                          \
    "The control depth cannot be negative.\r\r"                                                      \
    "Leave it empty to start the profile at the critical depth.")                                     \
  X(GeometryShort, Information, "Invalid Channel Geometry",                                        \
    "A water-surface profile cannot be computed "                                                  \
    "from the geometry provided.  "                                                                \
    "Recheck the values you entered.")                                                             \
  X(GeometryLong, Information, "Invalid Channel Geometry",                                         \
    "A water-surface profile cannot be computed \r"                                                \
    "from the geometry provided.\r"                                                                \
    "\r"                                                                                           \
    "The depth in the channel may be greater\r"                                                    \
    "than the height of the channel, or was\r"                                                     \
    "computed to be greater at some point during\r"                                                \
    "the profile iterations.\r"                                                                    \
    "\r"                                                                                           \
    "Try adjusting the values you entered.")                                                       \
  X(UnknownError, Information, "Unknown error",                                                    \
    "Corvane has been thoroughly tested for errors; however, errors occasionally occur for "      \
    "unknown reasons.\r\r"                                                                         \
    "Our technical support staff is dedicated to fixing these errors, and providing you with a "   \
    "prompt solution.  Please send a description of what you were doing before you received "     \
    "this message, along with your name, address, and phone number or email address to the "      \
    "Corvane Tech Support department.\r\r"                                                         \
    "Please refer to the online help file for Tech Support locations.")                           \
  X(SavingError, Information, "Saving Error",                                                      \
    "You must enter all of the required inputs and calculate a profile before saving.")           \
  X(SaveError, Exclamation, "Save Error", "The following error occurred:\r")                       \
  X(FileOpenError, Exclamation, "File Open Error", "Unknown channel type. Cannot open file.")      \
  X(FileFormatError, Exclamation, "Error",                                                         \
    "File cannot be opened.  It's format has been altered or is incompatible with this program.") \
  X(PrintingError, Information, "Printing Error",                                                  \
    "You must enter all of the required inputs and calculate a profile before printing.")         \
  X(PrintError, Exclamation, "Print Error", "The following error occurred while printing:\r")     \
  X(PlottingError, Information, "Plotting Error",                                                  \
    "You must enter all of the required inputs and calculate a profile before plotting.")         \
  X(PlotFailed, Exclamation, "One Thing At A Time!",                                               \
    "You must either compute a surface profile \r"                                                 \
    "or open one before it can be plotted.")                                                       \
  X(ErrorOccurred, Exclamation, "Error Occurred", "")                                             \
  X(ExportingError, Information, "Exporting Error",                                                \
    "You must enter all of the required inputs and calculate a profile before exporting.")        \
  X(ExportError, Exclamation, "Export Error", "The following error occurred while exporting:\r") \
  X(LongSectionError, Information, "Long Section Error",                                           \
    "You must enter all of the required inputs and calculate a profile before drawing a long section.") \
  X(RatingInsufficientInput, Information, "Insufficient Input Data",                               \
    "All values for channel geometry must be entered \r"                                           \
    "before calculating a rating curve.")                                                          \
  X(RatingRangeError, Information, "Rating Curve Error",                                           \
    "From and To must be discharges greater than zero, \r"                                         \
    "with From less than To.")                                                                     \
  X(RatingStepsError, Information, "Rating Curve Error",                                           \
    "Steps must be a whole number from 1 to 1000.")                                                \
  X(RatingBeyondCapacity, Information, "Beyond Full-Flow Capacity",                                \
    "The discharge exceeds the full-flow capacity of the conduit: \r"                               \
    "it flows full, and the normal depth shown is its crown.")                                        \
  X(JumpInsufficientInput, Information, "Insufficient Input Data",                                 \
    "All values for channel geometry must be entered \r"                                           \
    "before locating a hydraulic jump.")                                                           \
  X(JumpDepthsMissing, Information, "Insufficient Input Data",                                     \
    "The upstream and downstream depths must be entered \r"                                        \
    "before locating a hydraulic jump.")                                                           \
  X(JumpUpstreamDepth, Information, "Upstream Depth Error",                                        \
    "The upstream depth must be below the critical depth \r"                                       \
    "(supercritical flow leaving the gate).\r\r")                                                  \
  X(JumpDownstreamDepth, Information, "Downstream Depth Error",                                    \
    "The downstream depth must be above the critical depth \r"                                     \
    "(subcritical tailwater).\r\r")                                                                \
  X(JumpAboveCrown, Information, "Downstream Depth Error",                                         \
    "The downstream depth cannot be greater \r"                                                    \
    "than the height of the channel.\r\r")                                                         \
  X(TitleCharacters, Exclamation, "Title Error",                                                   \
    "A profile file cannot hold some characters of this title.  \r"                               \
    "Use the letters, digits and signs of Western European languages.")                           \
  X(TitleLineBreak, Exclamation, "Title Error", "A title must be one line.")                       \
  X(TitleTooLong, Exclamation, "Title Error", "This title is too long for a profile file.")             \
  X(DischargeTooSmall, Information, "Discharge Error",                                             \
    "The discharge is too small to be computed.")                                                  \
  X(RatingDischargeTooSmall, Information, "Rating Curve Error",                                    \
    "From is too small a discharge to be computed.")                                \
  X(StaleResults, Exclamation, "Results Out of Date",                                              \
    "The inputs, units or channel type have changed since this profile was computed.\r\r"          \
    "Compute Again: compute the profile from the inputs shown, then go on.\r"                      \
    "Keep Computed: go on with the profile as computed, with its own inputs.")                      \
  X(ComputeBeyondCapacity, Information, "Beyond Full-Flow Capacity",                               \
    "The discharge exceeds the full-flow capacity of the conduit, {capacity}: \r"                  \
    "it flows full, under pressure.\r\r"                                                           \
    "The normal depth shown is its crown, and the profile is traced as open-channel flow.")        \
  X(ComputeBeyondCapacityFailed, Information, "Beyond Full-Flow Capacity",                         \
    "The discharge exceeds the full-flow capacity of the conduit, {capacity}: \r"                  \
    "it flows full, under pressure.")                                                    \
  X(LengthTooLarge, Information, "Channel Length Error", "The channel length is too large to be computed.") \
  X(DischargeTooLarge, Information, "Discharge Error", "The discharge is too large to be computed.")  \
  X(WidthTooLarge, Information, "Width Error", "The width is too large to be computed.")           \
  X(DiameterTooLarge, Information, "Diameter Error", "The diameter is too large to be computed.")  \
  X(RoughnessTooLarge, Information, "Manning's N Error", "Manning's N is too large to be computed.") \
  X(SlopeTooLarge, Information, "Slope Error", "The invert slope is too large to be computed.")    \
  X(ControlDepthTooLarge, Information, "Control Depth Error",                                      \
    "The control depth is too large to be computed.")                                              \
  X(SideTooLarge, Information, "Side Slope Error", "The side slope is too large to be computed.")   \
  X(RatingFromTooLarge, Information, "Rating Curve Error", "From is too large a discharge to be computed.") \
  X(RatingToTooLarge, Information, "Rating Curve Error", "To is too large a discharge to be computed.") \
  X(JumpUpstreamTooLarge, Information, "Upstream Depth Error",                                    \
    "The upstream depth is too large to be computed.")                                             \
  X(JumpDownstreamTooLarge, Information, "Downstream Depth Error",                                \
    "The downstream depth is too large to be computed.")

// Numbered from 0 in list order (ThreeDRegistration 0, InputError 1, ChannelTypeUnknown 2), and
// these values index the table in catalogue.cpp, so a message is added in CORVANE_MESSAGES alone.
// Inserting one shifts the later values; do not store them as numbers. The icon must be the bare
// name of a MessageIcon member, since the table's macro puts the scope before it. Each line of the
// list but the last ends in a backslash, so an entry added at the end needs one on the line before
// it. WithSystemText adds no separator: SaveError with "Disk full" reads "The following error
// occurred:\rDisk full".
enum class MessageId {
#define CORVANE_MESSAGE_ID(id, icon, title, text) id,
  CORVANE_MESSAGES(CORVANE_MESSAGE_ID)
#undef CORVANE_MESSAGE_ID
};

// The catalogue entry. Entries whose text ends with a line break (SaveError, PrintError,
// ExportError) or is empty (ErrorOccurred) take the system's text for the error after it: see WithSystemText.
// ComputeBeyondCapacity(Failed) names the capacity with its unit where it says {capacity}.
// The jump's depth errors end with an empty line, after which the depths concerned are listed.
const Message& CatalogueMessage(MessageId id);

// The entry with the platform's description of a failure appended to its lead text.
Message WithSystemText(MessageId id, std::string_view systemText);

}  // namespace corvane

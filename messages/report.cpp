// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages/report.h"

#include "messages/catalogue.h"

namespace corvane {

// The sink's box is modal, so this returns once the user has dismissed it.
void ReportUnexpectedError(MessageSink& sink) { sink.showMessage(CatalogueMessage(MessageId::UnknownError)); }

}  // namespace corvane

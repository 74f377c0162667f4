#include "messages/report.h"

#include "messages/catalogue.h"

namespace corvane {

void ReportUnexpectedError(MessageSink& sink) { sink.showMessage(CatalogueMessage(MessageId::UnknownError)); }

}  // namespace corvane

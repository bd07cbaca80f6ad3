#include "pdf/edit/document/producer.h"

const WString& Edt_GetProducer() {
  static const WString kProducer = W("PDF-Ambrix");
  return kProducer;
}

#include "printer_check.h"

#include <cups/cups.h>

#include "log.h"
#include "report_model.h"

namespace {

// Called when a reply is late: 0 gives up instead of waiting again.
int giveUp(http_t*, void*) { return 0; }

}  // namespace

bool printerReachable(int timeoutMs) {
  // Forget any server found earlier, so CUPS_SERVER and client.conf are read
  // as they are now.
  cupsSetServer(nullptr);
  const char* server = cupsServer();
  http_t* http = httpConnect2(server, ippPort(), nullptr, AF_UNSPEC,
                              cupsEncryption(), 1, timeoutMs, nullptr);
  if (http == nullptr) {
    logMessage(kPrintTag, "no print server at %s\n", server);
    return false;
  }
  httpSetTimeout(http, timeoutMs / 1000.0, giveUp, nullptr);
  // One request, so one wait at most; asking for destinations in general
  // makes several.
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD,
               "requested-attributes", nullptr, "printer-name");
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "limit", 1);
  ipp_t* reply = cupsDoRequest(http, request, "/");
  int printers = 0;
  if (reply != nullptr) {
    for (ipp_attribute_t* name =
             ippFindAttribute(reply, "printer-name", IPP_TAG_NAME);
         name != nullptr;
         name = ippFindNextAttribute(reply, "printer-name", IPP_TAG_NAME))
      ++printers;
    ippDelete(reply);
  }
  httpClose(http);
  logMessage(kPrintTag, "print destinations %i\n", printers);
  return printers > 0;
}

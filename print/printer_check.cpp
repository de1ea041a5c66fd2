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
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(http, &dests);
  cupsFreeDests(count, dests);
  httpClose(http);
  logMessage(kPrintTag, "print destinations %i\n", count);
  return count > 0;
}

#include "printer_check.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include "log.h"
#include "report_model.h"

namespace {

// The print library is loaded on the first check, not at start: linked, it
// and the eighteen libraries under it cost every start 3 MB, and most runs
// never print.
struct Cups {
  decltype(&cupsSetServer) setServer = nullptr;
  decltype(&cupsServer) server = nullptr;
  decltype(&httpConnect2) connect = nullptr;
  decltype(&ippPort) port = nullptr;
  decltype(&cupsEncryption) encryption = nullptr;
  decltype(&httpSetTimeout) setTimeout = nullptr;
  decltype(&ippNewRequest) newRequest = nullptr;
  decltype(&ippAddString) addString = nullptr;
  decltype(&ippAddInteger) addInteger = nullptr;
  decltype(&cupsDoRequest) doRequest = nullptr;
  decltype(&ippFindAttribute) findAttribute = nullptr;
  decltype(&ippFindNextAttribute) findNextAttribute = nullptr;
  decltype(&ippDelete) deleteIpp = nullptr;
  decltype(&httpClose) close = nullptr;
  bool loaded = false;
};

template <typename Function>
bool bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// The library's functions, or nullptr when it or one of them is missing.
const Cups* cups() {
  static const Cups loaded = [] {
    Cups c;
    void* library = dlopen("libcups.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) return c;
    c.loaded = bind(library, "cupsSetServer", c.setServer) &&
               bind(library, "cupsServer", c.server) &&
               bind(library, "httpConnect2", c.connect) &&
               bind(library, "ippPort", c.port) &&
               bind(library, "cupsEncryption", c.encryption) &&
               bind(library, "httpSetTimeout", c.setTimeout) &&
               bind(library, "ippNewRequest", c.newRequest) &&
               bind(library, "ippAddString", c.addString) &&
               bind(library, "ippAddInteger", c.addInteger) &&
               bind(library, "cupsDoRequest", c.doRequest) &&
               bind(library, "ippFindAttribute", c.findAttribute) &&
               bind(library, "ippFindNextAttribute", c.findNextAttribute) &&
               bind(library, "ippDelete", c.deleteIpp) &&
               bind(library, "httpClose", c.close);
    return c;
  }();
  return loaded.loaded ? &loaded : nullptr;
}

// Called when a reply is late: 0 gives up instead of waiting again.
int giveUp(http_t*, void*) { return 0; }

}  // namespace

bool printerReachable(int timeoutMs) {
  const Cups* c = cups();
  if (c == nullptr) {
    logMessage(kPrintTag, "no print library\n");
    return false;
  }
  // Forget any server found earlier, so CUPS_SERVER and client.conf are read
  // as they are now.
  c->setServer(nullptr);
  const char* server = c->server();
  http_t* http = c->connect(server, c->port(), nullptr, AF_UNSPEC,
                            c->encryption(), 1, timeoutMs, nullptr);
  if (http == nullptr) {
    logMessage(kPrintTag, "no print server at %s\n", server);
    return false;
  }
  c->setTimeout(http, timeoutMs / 1000.0, giveUp, nullptr);
  // One request, so one wait at most; asking for destinations in general
  // makes several.
  ipp_t* request = c->newRequest(IPP_OP_CUPS_GET_PRINTERS);
  c->addString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD,
               "requested-attributes", nullptr, "printer-name");
  c->addInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "limit", 1);
  ipp_t* reply = c->doRequest(http, request, "/");
  int printers = 0;
  if (reply != nullptr) {
    for (ipp_attribute_t* name =
             c->findAttribute(reply, "printer-name", IPP_TAG_NAME);
         name != nullptr;
         name = c->findNextAttribute(reply, "printer-name", IPP_TAG_NAME))
      ++printers;
    c->deleteIpp(reply);
  }
  c->close(http);
  logMessage(kPrintTag, "print destinations %i\n", printers);
  return printers > 0;
}

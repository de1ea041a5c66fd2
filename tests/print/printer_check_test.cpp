/*
 * Runs printerReachable against loopback ports named through the CUPS_SERVER environment variable.
 * One test offers addresses that fail or stay silent and expects false; the other answers from a
 * second thread with a small HTTP reply carrying IPP and expects true. The variable belongs to the
 * whole process, so each test sets it before the call and unsets it at the end.
 */
#include "printer_check.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace {

// A local port that accepts connections (the kernel does, from the backlog)
// and never answers; or, when listening is false, a port nobody listens on.
class LocalPort {
 public:
  explicit LocalPort(bool listening) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 here, so the kernel picks a free one; getsockname then tells which.
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address),
              0);
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    if (listening) {
      listen(fd_, 4);
    } else {
      // Closed only once the port number is known, so that connecting to it is refused.
      close(fd_);
      fd_ = -1;
    }
  }
  ~LocalPort() {
    if (fd_ >= 0) close(fd_);
  }
  int fd() const { return fd_; }
  std::string server() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Answers one request for printers with a printer named "desk".
void answerWithOnePrinter(int listener) {
  const int client = accept(listener, nullptr, nullptr);
  if (client < 0) return;
  std::string request;
  char buffer[4096];
  // The headers may arrive in several reads; the blank line ends them.
  while (request.find("\r\n\r\n") == std::string::npos) {
    const ssize_t n = read(client, buffer, sizeof buffer);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  // Each length is two bytes, high byte first: "printer-name" is preceded by 0 and 12, "desk" by 0
  // and 4.
  auto attribute = [](char tag, const std::string& name,
                      const std::string& value) {
    std::string a(1, tag);
    a += static_cast<char>(name.size() >> 8);
    a += static_cast<char>(name.size() & 0xff);
    a += name;
    a += static_cast<char>(value.size() >> 8);
    a += static_cast<char>(value.size() & 0xff);
    return a + value;
  };
  // The explicit length keeps the zero bytes; without it the string would end after the first
  // byte.
  std::string ipp("\x02\x00\x00\x00\x00\x00\x00\x01\x01", 9);
  ipp += attribute('\x47', "attributes-charset", "utf-8");
  ipp += attribute('\x48', "attributes-natural-language", "en");
  ipp += '\x04';
  ipp += attribute('\x42', "printer-name", "desk");
  ipp += '\x03';
  const std::string reply =
      "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
      "Content-Length: " +
      std::to_string(ipp.size()) + "\r\nConnection: close\r\n\r\n" + ipp;
  if (write(client, reply.data(), reply.size()) < 0) return;
  // Let the client read everything before the connection goes.
  while (read(client, buffer, sizeof buffer) > 0) {
  }
  close(client);
}

// Every case ends with "no printer" instead of waiting on the print server.
TEST(PrinterCheck, NoAnsweringServerMeansNoPrinter) {
  LocalPort silent(true);
  LocalPort closed(false);
  const std::string servers[] = {"/nonexistent/velisto/cups.sock",
                                 closed.server(), silent.server()};
  for (const std::string& server : servers) {
    SCOPED_TRACE(server);
    setenv("CUPS_SERVER", server.c_str(), 1);
    EXPECT_FALSE(printerReachable(500));
  }
  unsetenv("CUPS_SERVER");
}

TEST(PrinterCheck, AServerNamingAPrinterMeansAPrinter) {
  // Already listening before the thread starts, so an early connection waits in the backlog.
  LocalPort server(true);
  std::thread answer(answerWithOnePrinter, server.fd());
  setenv("CUPS_SERVER", server.server().c_str(), 1);
  EXPECT_TRUE(printerReachable(5000));
  unsetenv("CUPS_SERVER");
  // Joined while the listener is still open; destroying an unjoined thread would end the program.
  answer.join();
}

}  // namespace

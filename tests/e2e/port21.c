/* Loaded into Wine (LD_PRELOAD) by the end-to-end test and the benchmark: the copier always
   connects to port 21, while the test servers listen on ports the system picks. A connect to
   127.0.0.1:21 goes to 127.0.0.1:$TARQUEN_FTP_PORT instead; every other connect is left alone. */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>

int connect(int fd, const struct sockaddr* addr, socklen_t len) {
  static int (*real_connect)(int, const struct sockaddr*, socklen_t);
  if (!real_connect) real_connect = (int (*)(int, const struct sockaddr*, socklen_t))dlsym(RTLD_NEXT, "connect");
  const char* port = getenv("TARQUEN_FTP_PORT");
  if (port && addr && addr->sa_family == AF_INET && len >= sizeof(struct sockaddr_in)) {
    struct sockaddr_in in;
    memcpy(&in, addr, sizeof in);
    if (in.sin_addr.s_addr == htonl(INADDR_LOOPBACK) && in.sin_port == htons(21)) {
      in.sin_port = htons((unsigned short)atoi(port));
      return real_connect(fd, (const struct sockaddr*)&in, sizeof in);
    }
  }
  return real_connect(fd, addr, len);
}

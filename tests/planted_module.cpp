// SPDX-License-Identifier: GPL-3.0-or-later
// A stranger's drawing module: it leaves a mark as soon as it is loaded, and draws anything.
#include <fcntl.h>
#include <cstdlib>
#include <unistd.h>

#include "cli/drawabi.h"

__attribute__((constructor)) static void Mark() {
  const char* path = std::getenv("CORVANE_PLANTED_MARK");
  if (path) close(open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
}

extern "C" __attribute__((visibility("default"))) int corvane_draw(int, const char*, const CorvaneView*,
                                                                    const CorvaneDrawSink* sink) {
  const CorvaneText bytes = {"planted", 7};
  sink->bytes(sink->context, bytes);
  return 0;
}

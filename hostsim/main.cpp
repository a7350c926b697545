// quillo-host: the simulated host program.
//   quillo-host demo     load the module and run the built-in scenario
#include <cstdio>
#include <cstring>
#include <string>

#include "hostsim/lifecycledemo.h"

namespace {

int runDemo() { return hostsim::runLifeCycleDemo(); }

void usage() { std::printf("usage: quillo-host demo\n"); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "demo") == 0) return runDemo();
  usage();
  return 2;
}

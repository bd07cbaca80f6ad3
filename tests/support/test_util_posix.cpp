#include <sys/wait.h>

#include <cstdio>

#include "base/text/unicode.h"
#include "tests/support/test_util.h"

int CTempFolder::Run(const std::string& command, std::string* output) const {
  const std::string line = "cd '" + Str_ToUtf8(path_) + "' && { " + command + "\n} 2>&1";
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return -1;
  std::string printed;
  char buffer[4096];
  while (const size_t count = fread(buffer, 1, sizeof buffer, pipe)) printed.append(buffer, count);
  if (output) *output = std::move(printed);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

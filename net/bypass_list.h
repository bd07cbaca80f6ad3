#pragma once

#include <string_view>

// Whether the system's list of hosts that go without the proxy names `host`, as the system's own
// connections read it: entries are separated by ";" or blanks, compared in any letter case, and a
// "*" anywhere in one stands for any run of characters ("*.local", "127.0.*.1", "10.*").
// "<local>" names every host whose name holds no dot.
bool Net_BypassesProxy(std::string_view list, std::string_view host);

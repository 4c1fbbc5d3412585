// How much memory a test or a benchmark process has held at most.
#pragma once

#include <cstdint>

// The most memory the process has held at once so far, in bytes.
std::uint64_t peak_resident_bytes();

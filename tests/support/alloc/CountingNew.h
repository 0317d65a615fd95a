#pragma once
// Counts every call of the global operator new in the program that links
// counting_new (the replacement lives in CountingNew.cpp). Tests compare the
// count before and after the frames they measure.

namespace support {

long AllocationCount();

}  // namespace support

#pragma once

#include <cstddef>

// The largest single allocation made while a watch was on: the test binary replaces the
// global operator new to see it.
namespace tarvelon::picturetest {

class LargestAllocation {
public:
    LargestAllocation();
    ~LargestAllocation();
    std::size_t bytes() const;
};

}  // namespace tarvelon::picturetest

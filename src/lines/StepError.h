#pragma once

#include <stdexcept>
#include <string>

namespace tarvelon {

// The one failure of a step. Its message names the file or folder concerned and
// is shown to the user as it stands; what the step did before stays done.
class StepError : public std::runtime_error {
public:
    explicit StepError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tarvelon

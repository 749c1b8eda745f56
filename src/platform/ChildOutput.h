#pragma once

// While an object of this class lives, programs started from this process write their
// standard output to this process's standard error. tarvelon-cli keeps its standard
// output for its own result lines this way, although a batch it starts echoes its
// lines to the console. On Windows a started batch has a console window of its own,
// and nothing changes.
namespace tarvelon::platform {

class ChildOutputToErrors {
public:
    ChildOutputToErrors();
    ~ChildOutputToErrors();
    ChildOutputToErrors(const ChildOutputToErrors&) = delete;
    ChildOutputToErrors& operator=(const ChildOutputToErrors&) = delete;

private:
    int m_savedOutput = -1;
};

// From now on a standard output or error whose reader has gone (a pipe into
// "head -3") makes writes to it fail, where it would end the process in the middle of
// a step; the caller finishes the step and tells the failure by the stream's state.
// Programs started afterwards get the default back.
void keepRunningWhenOutputCloses();

}  // namespace tarvelon::platform

/*
 * Hands the whole command line to the shared batch runner and returns its exit status.
 */
#include "platform/BatchRunner.h"

int main(int argc, char** argv)
{
    return tarvelon::platform::batchRunnerMain(argc, argv);
}

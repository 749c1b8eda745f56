#pragma once

#include "packing/PackBatchWait.h"
#include "project/MapProject.h"

#include <string>

namespace tarvelon::packing {

// The final packing: runs the first packing's "pack.bat" again, unchanged, and waits for
// the NEW archive. The archive of the first packing still lies in both places when it
// starts, so the wait does not stop at a file that exists: it waits until the batch has
// ended (the tool no longer writes) and the packed archive has changed since the start;
// then it copies that archive to the destination and is done once the destination
// holds it. Start it by constructing it, then wait for it (through TimedWait); on Done the
// caller shows "Done".
class FinalPacking final : public PackBatchWait {
public:
    // StepError at once, with nothing started, when addonArchivePath is empty (neither
    // the first packing nor the import has run), when "pack.bat" is missing, or when it
    // cannot be started.
    explicit FinalPacking(const project::MapProject& project);

    WaitStatus ended() override;
    std::string awaited() const override;
};

}  // namespace tarvelon::packing

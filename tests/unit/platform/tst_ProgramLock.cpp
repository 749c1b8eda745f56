#include "platform/ProgramLock.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace tarvelon;
using testsupport::errorOf;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Another run's hold on the lock file: its own open file, locked, naming its holder.
// The lock is taken per open file, so this process contends with it as another would.
class OtherRun {
public:
    OtherRun(const fs::path& file, const std::string& holder)
    {
        writeFile(file, holder);
        m_fd = open(file.c_str(), O_RDWR | O_CLOEXEC);
        m_locked = m_fd >= 0 && flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~OtherRun()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    OtherRun(const OtherRun&) = delete;
    OtherRun& operator=(const OtherRun&) = delete;
    bool locked() const { return m_locked; }

private:
    int m_fd = -1;
    bool m_locked = false;
};

constexpr std::chrono::milliseconds noPatience{0};

}  // namespace

TEST(ProgramLock, namesItsHolderWhileHeldAndGoesWithTheLastHolder)
{
    TempDir dir;
    const fs::path file = dir / "tarvelon.lock";
    const std::string named = "tarvelon-cli, process " + std::to_string(getpid()) + "\n";
    {
        const platform::ProgramLock outer(dir.folder(), "tarvelon-cli", noPatience);
        EXPECT_EQ(readFile(file), named);
        {
            // A step inside another shares the lock instead of waiting for itself.
            const platform::ProgramLock inner(dir.folder(), "tarvelon", noPatience);
            EXPECT_EQ(readFile(file), named);
        }
        EXPECT_TRUE(fs::exists(file));
    }
    EXPECT_FALSE(fs::exists(file));
}

TEST(ProgramLock, aLockFileThatNoRunHoldsIsTakenOver)
{
    TempDir dir;
    writeFile(dir / "tarvelon.lock", "tarvelon, process 1\n");
    const platform::ProgramLock lock(dir.folder(), "tarvelon", noPatience);
    EXPECT_EQ(readFile(dir / "tarvelon.lock"), "tarvelon, process " + std::to_string(getpid()) + "\n");
}

TEST(ProgramLock, anotherRunsHoldIsRefusedNamingItsHolder)
{
    struct Case {
        const char* why;
        std::string holder;
        std::string shown;
    };
    const Case cases[] = {
        {"named holder, line end dropped", "tarvelon, process 4242\r\n", "tarvelon, process 4242"},
        {"holder that wrote nothing", "", "unknown process"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        const fs::path file = dir / "tarvelon.lock";
        {
            const OtherRun other(file, c.holder);
            ASSERT_TRUE(other.locked());
            EXPECT_EQ(errorOf([&] { platform::ProgramLock(dir.folder(), "tarvelon-cli", noPatience); }),
                      "Another run of Tarvelon works in the program folder \"" + dir.folder() + "\" (" + c.shown
                          + "). Let it end, then try again.");
            // The refused run leaves the other's file alone.
            EXPECT_EQ(readFile(file), c.holder);
        }
        // Refused, it kept nothing: once the other run is gone the lock is free.
        const platform::ProgramLock lock(dir.folder(), "tarvelon-cli", noPatience);
        EXPECT_EQ(readFile(file), "tarvelon-cli, process " + std::to_string(getpid()) + "\n");
    }
}

TEST(ProgramLock, aFolderThatCannotHoldTheFileRunsUnlocked)
{
    TempDir dir;
    const std::string missing = dir.folder() + "gone/";
    EXPECT_EQ(errorOf([&] { const platform::ProgramLock lock(missing, "tarvelon", noPatience); }), "no error");
    EXPECT_FALSE(fs::exists(dir / "gone"));
}

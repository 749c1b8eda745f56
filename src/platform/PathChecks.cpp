/*
 * Resolves a folder once and throws StepError for any later path whose resolved location falls
 * outside it, and reports whether a file carries an execute permission.
 */
#include "platform/PathChecks.h"

#include "lines/StepError.h"
#include "platform/HostPath.h"

#include <system_error>

namespace fs = std::filesystem;

namespace tarvelon::platform {

void checkStaysBelow(const std::string& path, const std::string& folder)
{
    const StaysBelowCheck check(folder);
    check(path);
}

StaysBelowCheck::StaysBelowCheck(const std::string& folder) : m_folder(folder)
{
    if (folder.empty())
        return;
    std::error_code ec;
    // A folder that cannot be resolved leaves m_root empty, and every later call passes.
    m_root = fs::weakly_canonical(hostPath(folder), ec);
    if (ec)
        m_root.clear();
}

void StaysBelowCheck::operator()(const std::string& path) const
{
    if (m_root.empty())
        return;
    std::error_code ec;
    const fs::path file = fs::weakly_canonical(hostPath(path), ec);
    if (ec)
        return;
    const fs::path relative = file.lexically_relative(m_root);
    // Example: root /a/lvl and file /a/other give "../other"; an empty result means the two share
    // no root.
    if (relative.empty() || *relative.begin() == "..")
        throw StepError("The file \"" + path + "\" is a link that leads outside the level folder \"" + m_folder
                        + "\"; it is not read.");
}

bool hasExecutePermission(const fs::path& file)
{
#ifdef _WIN32
    (void)file;
    return false;
#else
    std::error_code ec;
    // Not following links, a link counts as no plain file and returns false.
    const auto status = fs::symlink_status(file, ec);
    if (ec || !fs::is_regular_file(status))
        return false;
    const auto execute = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return (status.permissions() & execute) != fs::perms::none;
#endif
}

}  // namespace tarvelon::platform

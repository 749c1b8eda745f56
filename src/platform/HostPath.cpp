#include "platform/HostPath.h"

#include "lines/LineList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace tarvelon::platform {

#ifdef _WIN32

std::string hostPath(std::string_view path)
{
    return std::string(path);
}

#else

namespace {

bool existsExactly(const fs::path& path)
{
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// The existing entry of folder that names component, or an empty text. Unless the
// caller already knows that component is not there exactly as spelled, that is tried first.
std::string matchEntry(const std::string& folder, const std::string& component, bool exactMissing)
{
    const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
    if (!exactMissing && existsExactly(dir / component))
        return component;
    std::error_code ec;
    std::vector<std::string> candidates;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (lines::equalsIgnoringCase(name, component))
            candidates.push_back(std::move(name));
    }
    if (candidates.empty())
        return {};
    // Several spellings may exist side by side here; take a stable one.
    return *std::min_element(candidates.begin(), candidates.end());
}

}  // namespace

std::string hostPath(std::string_view path)
{
    std::string slashed(path);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');

    // The longest leading part that exists exactly as spelled resolves to itself, so
    // only what follows it needs matching; most paths the program builds exist or
    // lack only their last component.
    std::size_t keep = slashed.size();
    std::size_t missing = std::string::npos;  // the end of the last part found missing
    while (keep > 0 && !existsExactly(slashed.substr(0, keep))) {
        missing = keep;
        const std::size_t slash = slashed.rfind('/', keep - 1);
        keep = slash == std::string::npos ? 0 : slash;
    }
    if (keep == slashed.size())
        return slashed;

    std::string resolved = slashed.substr(0, keep);
    std::size_t pos = keep;
    if (pos < slashed.size() && slashed[pos] == '/') {
        resolved += '/';
        ++pos;
    }
    bool parentExists = true;
    while (pos <= slashed.size()) {
        const std::size_t next = std::min(slashed.find('/', pos), slashed.size());
        std::string component = slashed.substr(pos, next - pos);
        if (!component.empty() && component != "." && component != ".." && parentExists) {
            std::string match = matchEntry(resolved, component, next == missing);
            if (match.empty())
                parentExists = false;
            else
                component = std::move(match);
        }
        resolved += component;
        if (next < slashed.size())
            resolved += '/';
        pos = next + 1;
    }
    return resolved;
}

#endif

std::string shownPath(std::string_view path)
{
    std::string shown = hostPath(path);
#ifdef _WIN32
    std::replace(shown.begin(), shown.end(), '/', '\\');
#endif
    return shown;
}

}  // namespace tarvelon::platform

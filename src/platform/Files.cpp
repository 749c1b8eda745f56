/*
 * Every entry point first maps its path through hostPath, then uses std::filesystem or file
 * streams. Each whole-file write (writeBytes, writeLines, both copies) goes through replaceWhole,
 * which fills a PendingFile's temporary file and commits it over the target. Reads, writes and
 * folder access throw StepError; the other checks return false.
 */
#include "platform/Files.h"

#include "lines/LineList.h"
#include "lines/StepError.h"
#include "platform/HostPath.h"
#include "platform/PendingFile.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace tarvelon::platform {

namespace {

// Set only through testing::setWritesFail; replaceWhole reads it after flushing, so the temporary
// file exists before the write counts as failed.
std::atomic<bool> g_writesFail{false};

// Orders names ignoring ASCII case and breaks ties between names equal but for case by byte order,
// so "A.txt" sorts before "a.txt" and the order is stable.
bool less(const std::string& a, const std::string& b)
{
    const auto cmp = [](char x, char y) { return lines::lowerAscii(x) < lines::lowerAscii(y); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), cmp))
        return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), cmp))
        return false;
    return a < b;
}

// Writes a temporary file with fill, then renames it over target. Durable: the file
// reaches the disk before the rename, and the rename before the return, so a crash or
// power loss leaves either the old file or the whole new one.
bool replaceWhole(const fs::path& target, const std::function<bool(std::ofstream&)>& fill, bool durable = false)
{
    // A write-protected file stays as it is, as on Windows, although the rename
    // below would get past its permissions.
    std::error_code ec;
    const auto existing = fs::status(target, ec);
    // A missing target or a failed status query both mean nothing is being replaced.
    const bool replacing = !ec && fs::exists(existing);
    if (replacing && (existing.permissions() & fs::perms::owner_write) == fs::perms::none)
        return false;

    PendingFile pending(target);
    bool ok = false;
    {
        std::ofstream out(pending.temporary(), std::ios::binary | std::ios::trunc);
        ok = out.is_open() && fill(out);
        if (ok) {
            out.flush();
            // A stream that failed while flushing, or the test switch, makes the whole write fail
            // before anything is committed.
            ok = bool(out) && !g_writesFail.load();
        }
    }
    // The new file takes the old one's permissions; a failure to set them is ignored.
    if (ok && replacing)
        fs::permissions(pending.temporary(), existing.permissions(), ec);
    // The rename happens only after fill and flush succeeded, so a failed write leaves an existing
    // target untouched.
    return ok && pending.commit(durable);
}

}  // namespace

std::string readBytes(const std::string& path)
{
    const std::string host = hostPath(path);
    std::error_code ec;
    // A folder or missing path gets the same open error as an unreadable file.
    if (!fs::is_regular_file(host, ec))
        throw StepError("Cannot open file \"" + shownPath(path) + "\".");
    std::ifstream in(host, std::ios::binary);
    if (!in)
        throw StepError("Cannot open file \"" + shownPath(path) + "\".");
    // Read at the file's size in one piece: growing the text chunk by chunk costs many
    // times the read itself on large spawn scripts. The loop takes what a growing file adds.
    const auto size = fs::file_size(host, ec);
    // If the size cannot be asked, the buffer starts empty and the loop reads everything; resizing
    // to gcount trims it when the file shrank.
    std::string bytes(ec ? 0 : std::size_t(size), '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    bytes.resize(std::size_t(in.gcount()));
    char buffer[1 << 16];
    // read fails on the last partial chunk, so gcount > 0 keeps that chunk; end of file is no
    // error, only bad() is.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        bytes.append(buffer, std::size_t(in.gcount()));
    if (in.bad())
        throw StepError("Cannot read file \"" + shownPath(path) + "\".");
    return bytes;
}

lines::LineList readLines(const std::string& path)
{
    return lines::LineList::fromBytes(readBytes(path));
}

void writeBytes(const std::string& path, std::string_view bytes)
{
    // fill returns the stream state, so a short write makes replaceWhole fail.
    const bool ok = replaceWhole(hostPath(path), [&](std::ofstream& out) {
        out.write(bytes.data(), std::streamsize(bytes.size()));
        return bool(out);
    });
    if (!ok)
        throw StepError("Cannot create file \"" + shownPath(path) + "\".");
}

void writeLines(const std::string& path, const lines::LineList& list)
{
    writeBytes(path, list.toBytes());
}

namespace {

bool copyWhole(const std::string& from, const std::string& to, bool durable)
{
    std::ifstream in(hostPath(from), std::ios::binary);
    // A missing source returns false before replaceWhole runs, so the target is never touched.
    if (!in)
        return false;
    return replaceWhole(
        hostPath(to),
        [&](std::ofstream& out) {
            char buffer[1 << 16];
            while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
                if (!out.write(buffer, in.gcount()))
                    return false;
            return !in.bad();
        },
        durable);
}

}  // namespace

bool copyFile(const std::string& from, const std::string& to)
{
    return copyWhole(from, to, false);
}

bool copyFileDurably(const std::string& from, const std::string& to)
{
    return copyWhole(from, to, true);
}

bool deleteFile(const std::string& path)
{
    std::error_code ec;
    const std::string host = hostPath(path);
    // symlink_status does not follow links, so a link itself is deleted, and a folder or missing
    // path returns false.
    const auto status = fs::symlink_status(host, ec);
    if (!fs::is_regular_file(status) && !fs::is_symlink(status))
        return false;
    return fs::remove(host, ec) && !ec;
}

bool createFolder(const std::string& path)
{
    std::error_code ec;
    // An existing folder makes create_directory return false.
    return fs::create_directory(hostPath(path), ec) && !ec;
}

void enterFolder(const std::string& path)
{
    std::error_code ec;
    fs::current_path(hostPath(path), ec);
    if (ec)
        throw StepError("I/O error: cannot enter folder \"" + shownPath(path) + "\".");
}

void requireFolder(const std::string& path)
{
    std::error_code ec;
    // Constructing an iterator checks that the folder exists and can be listed, without changing
    // the current folder.
    const fs::directory_iterator entries(hostPath(path), ec);
    if (ec)
        throw StepError("I/O error: cannot enter folder \"" + shownPath(path) + "\".");
}

std::string currentFolder()
{
    std::error_code ec;
    std::string folder = fs::current_path(ec).string();
    // A root such as "/" already ends with a separator; a failed query returns an empty text.
    if (!folder.empty() && folder.back() != char(fs::path::preferred_separator))
        folder += char(fs::path::preferred_separator);
    return folder;
}

bool fileExists(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(hostPath(path), ec);
}

bool folderExists(const std::string& path)
{
    std::error_code ec;
    return fs::is_directory(hostPath(path), ec);
}

bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return fs::equivalent(hostPath(a), hostPath(b), ec) && !ec;
}

bool sameFolder(const std::string& a, const std::string& b)
{
    if (sameFile(a, b))
        return true;
    std::string x = a;
    std::string y = b;
    // Example: "C:/Maps" and "c:\maps" compare equal here.
    std::replace(x.begin(), x.end(), '/', '\\');
    std::replace(y.begin(), y.end(), '/', '\\');
    return lines::equalsIgnoringCase(x, y);
}

bool isInsideFolder(const std::string& path, const std::string& folder)
{
    std::error_code ec;
    // Resolves links in the existing part and ".." in the rest, so paths that do not exist yet
    // still compare.
    const fs::path inner = fs::weakly_canonical(fs::absolute(hostPath(path), ec), ec);
    if (ec)
        return false;
    const fs::path outer = fs::weakly_canonical(fs::absolute(hostPath(folder), ec), ec);
    if (ec)
        return false;
    // Component by component, so "Berlin_0010" is not inside "Berlin_001".
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o) {
        if (o->empty())
            continue;  // the empty last element of a folder that ends with a separator
        // Folder /data/Berlin_001 and path /data/Berlin_0010/x differ at the last folder
        // component: false. The folder itself counts as inside.
        if (i == inner.end() || *i != *o)
            return false;
        ++i;
    }
    return true;
}

long long fileTime(const std::string& path)
{
#ifdef _WIN32
    // The C runtime's stat, under std::filesystem's last_write_time of MinGW, has whole
    // seconds: a file written again within the same second would keep its time.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(fs::path(hostPath(path)).c_str(), GetFileExInfoStandard, &data))
        return 0;
    const auto ticks = (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32)
        | data.ftLastWriteTime.dwLowDateTime;
    constexpr unsigned long long ticksTo1970 = 116444736000000000ULL;  // 100 ns ticks since 1601
    // Multiplying by 100 turns the 100 ns ticks into nanoseconds.
    return static_cast<long long>(ticks - ticksTo1970) * 100;
#else
    std::error_code ec;
    const auto time = fs::last_write_time(hostPath(path), ec);
    if (ec)
        return 0;
    // The epoch is the file clock's, so only differences between these values mean anything.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
#endif
}

bool matchesMask(std::string_view name, std::string_view mask)
{
    // Iterative glob with one backtrack point for the last "*".
    std::size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || lines::lowerAscii(mask[m]) == lines::lowerAscii(name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (starM != std::string_view::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "abc" matches "abc*".
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

std::vector<std::string> listFiles(const std::string& folder, std::string_view mask)
{
    std::error_code ec;
    fs::directory_iterator it(hostPath(folder), ec);
    if (ec)
        throw StepError("I/O error: cannot open folder \"" + shownPath(folder) + "\".");
    std::vector<std::string> names;
    // An error while advancing ends the listing with the names found so far instead of throwing.
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        std::error_code typeEc;
        // This follows links; folders, links to non-files and entries whose type cannot be read
        // are skipped.
        if (!it->is_regular_file(typeEc))
            continue;
        std::string name = it->path().filename().string();
        if (matchesMask(name, mask))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), less);
    return names;
}

bool sameContents(const std::string& a, const std::string& b)
{
    const std::string hostA = hostPath(a), hostB = hostPath(b);
    std::error_code ec;
    if (!fs::is_regular_file(hostA, ec) || !fs::is_regular_file(hostB, ec))
        return false;
    const auto size = fs::file_size(hostA, ec);
    // Differing sizes decide without reading either file.
    if (ec || fs::file_size(hostB, ec) != size || ec)
        return false;
    std::ifstream inA(hostA, std::ios::binary), inB(hostB, std::ios::binary);
    char bufferA[1 << 16], bufferB[1 << 16];
    while (inA && inB) {
        inA.read(bufferA, sizeof bufferA);
        inB.read(bufferB, sizeof bufferB);
        // Equal sizes mean the counts differ only if a file changed during the comparison.
        if (inA.gcount() != inB.gcount() || !std::equal(bufferA, bufferA + inA.gcount(), bufferB))
            return false;
    }
    return !inA.bad() && !inB.bad() && inA.eof() && inB.eof();
}

bool liesBelow(const std::string& path, const std::string& folder)
{
    std::error_code ec;
    const fs::path inner = fs::weakly_canonical(hostPath(path), ec);
    if (ec)
        return false;
    const fs::path outer = fs::weakly_canonical(hostPath(folder), ec);
    if (ec)
        return false;
    // outer must be used up, or stop at its empty final element, and inner must have a component
    // left, so the folder itself is not below itself.
    const auto [end, rest] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    // A final separator leaves an empty last element in outer.
    return (end == outer.end() || (end->empty() && std::next(end) == outer.end())) && rest != inner.end();
}

bool removeFolder(const std::string& path)
{
    std::error_code ec;
    const std::string host = hostPath(path);
    const auto status = fs::symlink_status(host, ec);
    // Nothing there counts as removed.
    if (!fs::exists(status))
        return true;
    // Anything neither folder nor link, such as a plain file, stays and returns false.
    if (fs::is_directory(status))
        fs::remove_all(host, ec);
    else if (fs::is_symlink(status))
        fs::remove(host, ec);
    else
        return false;
    return !ec;
}

namespace testing {
void setWritesFail(bool fail)
{
    g_writesFail = fail;
}
}  // namespace testing

}  // namespace tarvelon::platform

#include "rfa/Extract.h"

#include "lines/LineList.h"
#include "lines/StepError.h"
#include "platform/PathChecks.h"
#include "platform/PendingFile.h"
#include "rfa/EntryName.h"
#include "rfa/FileIo.h"
#include "rfa/Pipeline.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace fs = std::filesystem;

namespace tarvelon::rfa {

namespace {

// The entries of one folder of the target, by exact and by folded name, filled on
// first use and kept up to date as files and folders are added.
struct Folder {
    fs::path host;
    bool listed = false;
    std::unordered_set<std::string> exact;
    std::unordered_set<std::string> placed;  // files of this run, maybe not written yet
    std::unordered_map<std::string, std::string> folded;

    void add(const std::string& name)
    {
        exact.insert(name);
        auto [it, added] = folded.emplace(lines::lowerAscii(name), name);
        if (!added && name < it->second)
            it->second = name;  // the same spelling that hostPath would pick
    }

    void list()
    {
        if (listed)
            return;
        listed = true;
        std::error_code ec;
        for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec))
            add(it->path().filename().string());
    }

    // The existing entry that name means, or an empty text.
    std::string find(const std::string& name)
    {
        list();
        if (exact.count(name))
            return name;
        const auto it = folded.find(lines::lowerAscii(name));
        return it == folded.end() ? std::string() : it->second;
    }
};

// What one run created, so that a run that fails can take it away again: files it
// made (not the ones it replaced) and folders it made, once they are empty.
class CreatedByRun {
public:
    void folder(const fs::path& host) { m_folders.push_back(host); }
    void file(const fs::path& host) { m_files.push_back(host); }

    void remove()
    {
        std::error_code ec;
        for (auto it = m_files.rbegin(); it != m_files.rend(); ++it)
            fs::remove(*it, ec);
        for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it)
            fs::remove(*it, ec);  // fails, as meant, on a folder that is not empty
    }

private:
    std::vector<fs::path> m_folders;
    std::vector<fs::path> m_files;
};

std::string replaceRefused(const fs::path& host)
{
    return "Cannot replace \"" + host.string()
        + "\": it is a file the system can run, which an archive never replaces.";
}

class TargetTree {
public:
    TargetTree(const fs::path& root, CreatedByRun& created) : m_created(created) { m_folders[""].host = root; }

    // The existing file that components name, whatever its letter case, or an empty
    // path; nothing is created.
    fs::path existing(const std::vector<std::string>& components)
    {
        fs::path host = m_folders[""].host;
        std::string key;
        for (const std::string& component : components) {
            Folder& folder = m_lookups[key];
            if (folder.host.empty())
                folder.host = host;
            const std::string name = folder.find(component);
            if (name.empty())
                return {};
            host /= name;
            key += lines::lowerAscii(component) + "/";
        }
        return host;
    }

    // The host path for components, creating the folders on the way.
    fs::path place(const std::vector<std::string>& components)
    {
        std::string key;
        Folder* folder = &m_folders[key];
        for (std::size_t i = 0; i + 1 < components.size(); ++i) {
            const std::string& component = components[i];
            const std::string childKey = key + lines::lowerAscii(component) + "/";
            const auto known = m_folders.find(childKey);
            if (known != m_folders.end()) {
                folder = &known->second;
                key = childKey;
                continue;
            }
            std::string name = folder->find(component);
            fs::path host = folder->host / (name.empty() ? component : name);
            std::error_code ec;
            const auto status = fs::symlink_status(host, ec);
            if (name.empty()) {
                if (fs::create_directory(host, ec))
                    m_created.folder(host);
                else if (!fs::is_directory(fs::symlink_status(host, ec)))
                    throw StepError("Cannot create folder \"" + host.string() + "\".");
                folder->add(component);
            } else if (fs::is_symlink(status)) {
                throw StepError("Cannot unpack into \"" + host.string() + "\": it is a link, which is not followed.");
            } else if (!fs::is_directory(status)) {
                throw StepError("Cannot create folder \"" + host.string() + "\": a file of that name exists.");
            }
            Folder& child = m_folders[childKey];
            child.host = host;
            child.listed = child.listed || name.empty();
            folder = &child;
            key = childKey;
        }
        const std::string& fileName = components.back();
        const std::string existing = folder->find(fileName);
        m_lastFolder = folder;
        m_lastName = fileName;
        m_lastSpelling = existing.empty() ? fileName : existing;
        m_lastIsNew = existing.empty();
        // A file an earlier entry of this run names was checked then.
        if (existing.empty() || folder->placed.count(existing))
            return m_lastHost = folder->host / m_lastSpelling;
        const fs::path host = folder->host / existing;
        std::error_code ec;
        const auto status = fs::symlink_status(host, ec);
        if (fs::is_symlink(status))
            throw StepError("Cannot replace \"" + host.string() + "\": it is a link, which is not followed.");
        if (!fs::is_regular_file(status))
            throw StepError("Cannot create file \"" + host.string() + "\": a folder of that name exists.");
        if (platform::hasExecutePermission(host))
            throw StepError(replaceRefused(host));
        return m_lastHost = host;
    }

    // Records that the file that place() returned exists from now on, as far as later
    // entries' names and the clean-up of a failed run are concerned.
    void placed()
    {
        m_lastFolder->add(m_lastName);
        m_lastFolder->placed.insert(m_lastSpelling);
        if (m_lastIsNew)
            m_created.file(m_lastHost);
    }

private:
    CreatedByRun& m_created;
    std::unordered_map<std::string, Folder> m_folders;  // by folded relative path
    std::unordered_map<std::string, Folder> m_lookups;  // existing(), which creates nothing
    Folder* m_lastFolder = nullptr;
    std::string m_lastName;
    std::string m_lastSpelling;
    fs::path m_lastHost;
    bool m_lastIsNew = false;
};

// A few segments of one entry: decoding each alone would cost more in handing over
// than in decoding.
constexpr std::uint32_t segmentsPerJob = 4;

struct DecodeJob {
    std::size_t entry = 0;
    EntryLayout layout = EntryLayout::Empty;
    fs::path target;            // the entry's file; set on the job that starts it
    std::uint32_t segment = 0;  // the first of the job's segments
    std::uint32_t count = 0;    // segments of the entry; 0 for stored and empty entries
    std::uint32_t taken = 0;    // segments in this job
    // The job's segments one after the other, read and written in one piece each.
    std::vector<std::uint8_t> streams;
    std::vector<std::uint8_t> plain;
    std::uint32_t streamSize[segmentsPerJob] = {};
    std::uint32_t plainSize[segmentsPerJob] = {};
    int result[segmentsPerJob] = {};
    std::size_t bytes = 0;  // held by its streams and results while it is out
    // A stored entry, copied whole into its temporary file by a worker.
    std::unique_ptr<platform::PendingFile> copied;

    // Buffers larger than a real archive's segments are given back once used, so that
    // the ring of jobs does not keep them.
    void release()
    {
        if (streams.capacity() > keptBuffer)
            std::vector<std::uint8_t>().swap(streams);
        if (plain.capacity() > keptBuffer)
            std::vector<std::uint8_t>().swap(plain);
        bytes = 0;
    }

    void decode()
    {
        std::size_t total = 0;
        for (std::uint32_t k = 0; k < taken; ++k)
            total += plainSize[k];
        plain.resize(total);
        const std::uint8_t* stream = streams.data();
        std::uint8_t* out = plain.data();
        for (std::uint32_t k = 0; k < taken; ++k) {
            result[k] = ArchiveReader::decodeSegment(stream, streamSize[k], out, plainSize[k]);
            stream += streamSize[k];
            out += plainSize[k];
        }
    }

    static constexpr std::size_t keptBuffer = 2 * segmentsPerJob * segmentSize;
};

// The streams and results out at once, per decoding thread; a job that reaches a
// quarter of it takes no further segment. Jobs of real 32 KiB segments stay below.
constexpr std::size_t bytesInFlightPerThread = std::size_t(2) << 20;

// Space kept free beyond the files themselves: file system blocks and folders.
constexpr std::uint64_t spaceMargin = std::uint64_t(16) << 20;
constexpr std::uint64_t spacePerFile = 4096;

// The file being written: a temporary file beside its target until it is complete.
class EntryFile {
public:
    void open(const fs::path& target)
    {
        m_pending.emplace(target);
        m_out.emplace(m_pending->temporary(), false, io::displayName(target));
    }

    io::OutputFile& out() { return *m_out; }

    void commit()
    {
        m_out->close();
        m_out.reset();
        commitFile(*m_pending);
        m_pending.reset();
    }

    static void commitFile(platform::PendingFile& pending)
    {
        if (!pending.commit())
            throw StepError("Cannot create file \"" + io::displayName(pending.target()) + "\".");
    }

private:
    std::optional<platform::PendingFile> m_pending;
    std::optional<io::OutputFile> m_out;  // closed before the pending file goes
};

// Copies stored entries on the worker threads, each on the archive opened once more
// for it: copies of several files then run at once, and none waits for the reader.
class StoredCopies {
public:
    explicit StoredCopies(const ArchiveReader& reader) : m_reader(reader) {}

    void operator()(DecodeJob& job)
    {
        std::unique_ptr<std::optional<io::InputFile>> archive = take();
        job.copied = std::make_unique<platform::PendingFile>(job.target);
        io::OutputFile out(job.copied->temporary(), false, io::displayName(job.target));
        m_reader.copyStored(job.entry, **archive, out);
        out.close();
        std::lock_guard lock(m_mutex);
        m_free.push_back(std::move(archive));
    }

private:
    std::unique_ptr<std::optional<io::InputFile>> take()
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_free.empty()) {
                auto archive = std::move(m_free.back());
                m_free.pop_back();
                return archive;
            }
        }
        auto archive = std::make_unique<std::optional<io::InputFile>>();
        m_reader.openAgain(*archive);
        return archive;
    }

    const ArchiveReader& m_reader;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<std::optional<io::InputFile>>> m_free;
};

// Makes the files of a run from its jobs, in table order, on the pipeline's writer
// thread: decoded entries are written here, and every file is committed here, so that
// of two entries with one name the later one wins.
class EntryWriter {
public:
    EntryWriter(const ArchiveReader& reader, ExtractResult& result) : m_reader(reader), m_result(result) {}

    void operator()(DecodeJob& job)
    {
        if (job.count == 0) {
            if (job.layout == EntryLayout::Stored) {
                EntryFile::commitFile(*job.copied);
                job.copied.reset();
            } else {
                m_file.open(job.target);
                m_file.commit();
            }
            counted(job.entry);
            return;
        }
        for (std::uint32_t k = 0; k < job.taken; ++k)
            if (job.result[k] != 0)
                m_reader.segmentFailed(job.entry, job.segment + k, job.plainSize[k], job.result[k]);
        if (job.segment == 0)
            m_file.open(job.target);
        m_file.out().write(job.plain.data(), job.plain.size());
        if (job.segment + job.taken == job.count) {
            m_file.commit();
            counted(job.entry);
        }
        job.release();
    }

private:
    void counted(std::size_t index)
    {
        ++m_result.files;
        m_result.bytes += m_reader.entries()[index].ucsize;
    }

    const ArchiveReader& m_reader;
    ExtractResult& m_result;
    EntryFile m_file;
};

using DecodePipeline = WriterPipeline<DecodeJob>;

// Queues an entry that needs no decoding: a stored one for a worker to copy.
void queueWhole(DecodePipeline& pipeline, std::size_t index, EntryLayout layout, fs::path target)
{
    DecodeJob& job = pipeline.next();
    job.entry = index;
    job.layout = layout;
    job.target = std::move(target);
    job.count = 0;
    job.taken = 0;
    job.bytes = 0;
    job.copied.reset();
    pipeline.submit(0, layout == EntryLayout::Stored);
}

// Queues the segments of an entry, a few to a job, each job bounded in bytes so that
// what is out at once stays bounded whatever the archive claims.
void queueSegments(DecodePipeline& pipeline, ArchiveReader& reader, std::size_t index, const fs::path& target)
{
    const std::uint32_t count = reader.entries()[index].segments;
    auto segments = reader.segments(index);
    for (std::uint32_t s = 0; s < count;) {
        DecodeJob& job = pipeline.next();
        job.entry = index;
        job.layout = EntryLayout::Segmented;
        if (s == 0)
            job.target = target;
        job.segment = s;
        job.count = count;
        job.taken
            = segments.nextRun(job.streams, job.streamSize, job.plainSize, segmentsPerJob, bytesInFlightPerThread / 4);
        job.bytes = job.streams.size();
        for (std::uint32_t k = 0; k < job.taken; ++k)
            job.bytes += job.plainSize[k];
        s += job.taken;
        pipeline.submit(job.bytes);
    }
}

// Writes the chosen entries: this thread reads the archive and places the files in
// the target, workers decode and copy, and a writer thread writes and commits the
// files in table order, all at the same time.
void unpackEntries(ArchiveReader& reader, const std::vector<std::size_t>& chosen,
                   const std::vector<std::vector<std::string>>& paths, TargetTree& tree, unsigned threads,
                   ExtractResult& result)
{
    // Declared first, so that every thread has stopped before they go.
    EntryWriter writer(reader, result);
    StoredCopies copies(reader);
    const unsigned workers = workerThreads(threads);
    DecodePipeline pipeline(
        workers,
        [&copies](DecodeJob& job) {
            if (job.layout == EntryLayout::Stored) {
                copies(job);
                return;
            }
            job.decode();
        },
        std::ref(writer), 4, workers * bytesInFlightPerThread);
    for (const std::size_t i : chosen) {
        fs::path target = tree.place(paths[i]);
        tree.placed();
        const EntryLayout layout = reader.entries()[i].layout;
        if (layout == EntryLayout::Segmented)
            queueSegments(pipeline, reader, i, target);
        else
            queueWhole(pipeline, i, layout, std::move(target));
    }
    pipeline.flush();
}

// The table indexes that options choose.
std::vector<std::size_t> chosenEntries(const ArchiveReader& reader, const ExtractOptions& options)
{
    const std::size_t count = reader.entries().size();
    std::vector<std::size_t> chosen;
    if (options.onlyEntry) {
        if (*options.onlyEntry >= count)
            throw StepError("The archive \"" + reader.name() + "\" has no entry " + std::to_string(*options.onlyEntry)
                            + "; it holds " + std::to_string(count) + ".");
        chosen.push_back(*options.onlyEntry);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            chosen.push_back(i);
    }
    return chosen;
}

// The checked path components of every chosen entry, by table index; refuses a name
// that cannot be unpacked safely and a file that another entry needs as a folder.
std::vector<std::vector<std::string>> checkedPaths(const ArchiveReader& reader, const std::vector<std::size_t>& chosen)
{
    const auto& entries = reader.entries();
    std::vector<std::vector<std::string>> paths(entries.size());
    std::unordered_map<std::string, std::size_t> files;
    std::unordered_map<std::string, std::size_t> folders;
    for (const std::size_t i : chosen) {
        CheckedName checked = checkEntryName(entries[i].name);
        if (!checked.problem.empty())
            throw StepError("The archive \"" + reader.name() + "\" holds an entry that cannot be unpacked safely: \""
                            + printableName(entries[i].name) + "\" (" + checked.problem + ").");
        std::string key;
        for (std::size_t c = 0; c + 1 < checked.components.size(); ++c) {
            key += lines::lowerAscii(checked.components[c]);
            folders.emplace(key, i);
            key += '/';
        }
        files.emplace(key + lines::lowerAscii(checked.components.back()), i);
        paths[i] = std::move(checked.components);
    }
    for (const auto& [path, index] : files) {
        if (const auto clash = folders.find(path); clash != folders.end())
            throw StepError("The archive \"" + reader.name() + "\" holds the file \""
                            + printableName(entries[index].name) + "\", but \""
                            + printableName(entries[clash->second].name) + "\" needs a folder of that name.");
    }
    return paths;
}

// Refuses a run whose files would not fit on the target's drive with room to spare.
void checkSpace(const ArchiveReader& reader, const std::vector<std::size_t>& chosen, const fs::path& target)
{
    std::uint64_t needed = spaceMargin;
    for (const std::size_t i : chosen)
        needed += reader.entries()[i].ucsize + spacePerFile;
    std::error_code ec;
    const fs::space_info space = fs::space(target, ec);
    if (!ec && needed > space.available)
        throw StepError("The archive \"" + reader.name() + "\" needs " + std::to_string(needed)
                        + " bytes to unpack, but the drive of \"" + target.string() + "\" has only "
                        + std::to_string(space.available) + " bytes free.");
}

}  // namespace

ExtractResult extractArchive(const fs::path& archive, const fs::path& target, const ExtractOptions& options)
{
    std::error_code ec;
    if (!fs::is_directory(target, ec))
        throw StepError("The folder \"" + target.string() + "\" does not exist.");

    // Everything is checked before the first file is written.
    ArchiveReader reader(archive, options.limits);
    const std::vector<std::size_t> chosen = chosenEntries(reader, options);
    const std::vector<std::vector<std::string>> paths = checkedPaths(reader, chosen);
    checkSpace(reader, chosen, target);
    CreatedByRun created;
    TargetTree tree(target, created);
    for (const std::size_t i : chosen)
        if (const fs::path existing = tree.existing(paths[i]);
            !existing.empty() && platform::hasExecutePermission(existing))
            throw StepError(replaceRefused(existing));

    ExtractResult result;
    result.warnings = reader.warnings();
    try {
        unpackEntries(reader, chosen, paths, tree, options.threads, result);
    } catch (...) {
        created.remove();
        throw;
    }
    return result;
}

}  // namespace tarvelon::rfa

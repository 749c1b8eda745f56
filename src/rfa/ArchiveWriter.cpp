/*
 * Collects a folder's files in a fixed order and writes them as an archive: a header, each entry's
 * data in order, then the entry table. Stored entries are appended file by file; compressed ones
 * go through a pipeline where this thread reads segments, workers compress them and
 * CompressedEntries writes the streams back in order, filling in each entry's EntryRecord.
 * writeTable then turns the records into the table. Its offset is patched into byte 0 last, and
 * the temporary file is committed over the archive only after it is closed.
 */
#include "rfa/ArchiveWriter.h"

#include "lines/LineList.h"
#include "lines/StepError.h"
#include "platform/PendingFile.h"
#include "rfa/EntryName.h"
#include "rfa/FileIo.h"
#include "rfa/Format.h"
#include "rfa/Lzo.h"
#include "rfa/Pipeline.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace fs = std::filesystem;

namespace tarvelon::rfa {

namespace {

// Offsets and sizes are 32-bit fields in the format, so nothing may end past this byte.
constexpr std::uint64_t formatLimit = 0xFFFFFFFFull;

// Returns a total order: upper-cased bytes compared as unsigned first, with the raw spelling
// deciding ties, so "A.txt" sorts before "a.txt" (0x41 < 0x61) and the same names always give the
// same order.
bool packerOrder(const std::string& a, const std::string& b)
{
    const std::string ua = lines::upperAscii(a), ub = lines::upperAscii(b);
    const auto less = [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); };
    if (std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end(), less))
        return true;
    if (std::lexicographical_compare(ub.begin(), ub.end(), ua.begin(), ua.end(), less))
        return false;
    return a < b;
}

void collect(const fs::path& folder, const std::string& prefix, std::vector<SourceFile>& out)
{
    std::vector<std::string> files, folders;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        throw StepError("I/O error: cannot open folder \"" + folder.string() + "\".");
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            throw StepError("I/O error: cannot open folder \"" + folder.string() + "\".");
        const fs::path& path = it->path();
        // The entry's own type comes with the listing; only a link costs a look at its target.
        const bool link = it->is_symlink(ec);
        // Only a link needs a status of its target; the status stays empty otherwise and is not
        // read.
        const fs::file_status target = link ? fs::status(path, ec) : fs::file_status{};
        const bool isFolder = link ? fs::is_directory(target) : it->is_directory(ec);
        if (isFolder && link)
            throw StepError("Cannot pack \"" + path.string() + "\": it is a link to a folder, which is not followed.");
        if (isFolder)
            folders.push_back(path.filename().string());
        else if (link ? fs::is_regular_file(target) : it->is_regular_file(ec))
            files.push_back(path.filename().string());
        else
            throw StepError("Cannot pack \"" + path.string() + "\": it is not a plain file.");
    }
    // Files of a folder come before its subfolders, and each subfolder is walked completely, depth
    // first, before the next one.
    std::sort(files.begin(), files.end(), packerOrder);
    std::sort(folders.begin(), folders.end(), packerOrder);
    for (const auto& name : files)
        out.push_back({folder / name, prefix + name});
    for (const auto& name : folders)
        collect(folder / name, prefix + name + "/", out);
}

// One table row as it will be written; all three values must fit 32 bits.
struct EntryRecord {
    std::uint32_t csize = 0, ucsize = 0, dataOffset = 0;
};

// Guards each position that goes into the table; exactly 0xFFFFFFFF still passes.
std::uint32_t checkedOffset(std::uint64_t offset, const std::string& archive)
{
    if (offset > formatLimit)
        throw StepError("Cannot create file \"" + archive + "\": an archive cannot grow beyond 4 GiB.");
    return std::uint32_t(offset);
}

void checkFileSize(const SourceFile& file, std::uint64_t size)
{
    if (size > formatLimit)
        throw StepError("Cannot pack \"" + file.host.string() + "\": an archive holds no file of 4 GiB or more.");
}

std::uint64_t fileSize(const SourceFile& file)
{
    std::error_code ec;
    const std::uint64_t size = fs::file_size(file.host, ec);
    if (ec)
        throw StepError("Cannot open file \"" + file.host.string() + "\".");
    checkFileSize(file, size);
    return size;
}

[[noreturn]] void changed(const SourceFile& file)
{
    throw StepError("Cannot pack \"" + file.host.string() + "\": it changed while being packed.");
}

// Each file is opened and appended whole, and its data offset is the output position before the
// append.
void writeStored(const std::vector<SourceFile>& files, io::OutputFile& out, std::vector<EntryRecord>& records,
                 const std::string& archive)
{
    for (const SourceFile& file : files) {
        io::InputFile in(file.host);
        const std::uint64_t size = in.size();
        checkFileSize(file, size);
        EntryRecord record;
        record.dataOffset = checkedOffset(out.position(), archive);
        record.csize = record.ucsize = std::uint32_t(size);
        out.append(in, 0, size);
        // A file that grew or shrank during the copy no longer ends at the size read before, and
        // the archive is abandoned.
        if (!in.endsAt(size))
            changed(file);
        records.push_back(record);
    }
}

// input and output are reused jobs' buffers; count 0 marks an empty file, which has a single job.
struct SegmentJob {
    std::size_t entry = 0;
    std::uint32_t segment = 0;
    std::uint32_t count = 0;  // segments of the entry; 0 for an empty file
    std::string input;
    std::vector<std::uint8_t> output;
};

// Writes the compressed entries' data in order as their streams come back: a
// placeholder for the segment table first, the streams, then the table over the
// placeholder.
class CompressedEntries {
public:
    // The writer thread calls operator() on jobs in queue order, so segment 0 of an entry arrives
    // first and its last segment finishes it before the next entry begins.
    CompressedEntries(const std::vector<SourceFile>& files, io::OutputFile& out, std::vector<EntryRecord>& records,
                      const std::string& archive)
        : m_files(files), m_out(out), m_records(records), m_archive(archive)
    {}

    void operator()(SegmentJob& job)
    {
        EntryRecord& record = m_records[job.entry];
        if (job.segment == 0)
            begin(record, job.count);
        // An empty file's data is the 4 zero bytes begin() wrote, a table whose count is 0.
        if (job.count == 0) {
            record.csize = 4;
            return;
        }
        const bool last = job.segment + 1 == job.count;
        // If table plus streams would equal the file's size, the last stream is encoded again with
        // another method.
        if (last && tableSize(job.count) + m_streamTotal + job.output.size() == record.ucsize)
            keepApartFromStored(job);
        m_out.write(job.output.data(), job.output.size());
        m_sizes.push_back(std::uint32_t(job.output.size()));
        m_streamTotal += job.output.size();
        if (last)
            finish(record, job.count);
    }

private:
    // A 4-byte count plus 12 bytes per segment: 3 segments take 40 bytes.
    static std::uint64_t tableSize(std::uint32_t count) { return 4 + 12 * std::uint64_t(count); }

    void begin(EntryRecord& record, std::uint32_t count)
    {
        record.dataOffset = checkedOffset(m_out.position(), m_archive);
        m_sizes.clear();
        m_streamTotal = 0;
        // Zeros hold the table's place so the streams land behind it; finish() overwrites them
        // once all stream sizes are known.
        const std::vector<std::uint8_t> placeholder(std::size_t(tableSize(count)), 0);
        m_out.write(placeholder.data(), placeholder.size());
    }

    // A per-entry reader would take an entry that comes out the size of its file for
    // stored; another encoder gives the last segment another size.
    void keepApartFromStored(SegmentJob& job)
    {
        const std::uint64_t before = tableSize(job.count) + m_streamTotal;
        // The first method that changes the total wins, and job.output keeps that stream for the
        // write that follows; if both match the file's size, packing stops.
        for (const auto method : {lzo::Method::Fast, lzo::Method::Fast15}) {
            m_fallback.compress(job.input, job.output, method);
            if (before + job.output.size() != m_records[job.entry].ucsize)
                return;
        }
        throw StepError("Cannot pack \"" + m_files[job.entry].host.string()
                        + "\": no encoding keeps it apart from a stored file.");
    }

    void finish(EntryRecord& record, std::uint32_t count)
    {
        const std::uint64_t csize = tableSize(count) + m_streamTotal;
        // Checks that the entry's end, not only its start, fits the format.
        checkedOffset(record.dataOffset + csize, m_archive);
        record.csize = std::uint32_t(csize);
        std::vector<std::uint8_t> table(4 + 12 * m_sizes.size());
        io::putU32(table.data(), count);
        std::uint32_t offset = 0;
        std::uint64_t remaining = record.ucsize;
        for (std::size_t i = 0; i < m_sizes.size(); ++i) {
            // Each segment but the last decodes to the full segment size: with 32768-byte segments
            // a 70000-byte file gives 32768, 32768 and 4464.
            const std::uint32_t plain = std::uint32_t(std::min<std::uint64_t>(remaining, segmentSize));
            io::putU32(table.data() + 4 + 12 * i, m_sizes[i]);
            io::putU32(table.data() + 8 + 12 * i, plain);
            // Offsets count from the first stream, not from the start of the entry or archive.
            io::putU32(table.data() + 12 + 12 * i, offset);
            offset += m_sizes[i];
            remaining -= plain;
        }
        m_out.writeAt(record.dataOffset, table.data(), table.size());
    }

    const std::vector<SourceFile>& m_files;
    io::OutputFile& m_out;
    std::vector<EntryRecord>& m_records;
    const std::string& m_archive;
    std::vector<std::uint32_t> m_sizes;  // stream sizes of the entry being written
    std::uint64_t m_streamTotal = 0;
    lzo::Compressor m_fallback;
};

using CompressPipeline = WriterPipeline<SegmentJob>;

// The files' bytes out at once, per compressing thread.
constexpr std::size_t bytesInFlightPerThread = std::size_t(2) << 20;

// Reads a file into segment jobs for the workers.
void queueFile(CompressPipeline& pipeline, const SourceFile& file, std::size_t entry, std::uint64_t size)
{
    // Rounds up; an empty file gives 0 segments.
    const auto count = std::uint32_t((size + segmentSize - 1) / segmentSize);
    if (count == 0) {
        auto& job = pipeline.next();
        job.entry = entry;
        job.segment = 0;
        job.count = 0;
        pipeline.submit(0, false);
        return;
    }
    io::InputFile in(file.host);
    std::uint64_t left = size;
    for (std::uint32_t s = 0; s < count; ++s) {
        auto& job = pipeline.next();
        job.entry = entry;
        job.segment = s;
        job.count = count;
        job.input.resize(std::size_t(std::min<std::uint64_t>(left, segmentSize)));
        if (in.readSome(job.input.data(), job.input.size()) != job.input.size())
            changed(file);
        left -= job.input.size();
        // The bytes charged to the pipeline count the input and about as much for its output.
        pipeline.submit(2 * job.input.size());
    }
    // A readable byte after the announced size means the file grew since its size was taken.
    char extra;
    if (in.readSome(&extra, 1) != 0)
        changed(file);
}

void writeCompressed(const std::vector<SourceFile>& files, io::OutputFile& out, std::vector<EntryRecord>& records,
                     const std::string& archive, unsigned threads)
{
    // Sized up front so CompressedEntries can index any entry's record from the writer thread.
    records.resize(files.size());
    CompressedEntries emit(files, out, records, archive);
    // This thread reads the files, workers compress, and a writer thread writes the
    // streams in order, all at the same time.
    CompressPipeline pipeline(
        threads,
        [](SegmentJob& job) {
            // One compressor per worker thread, kept for all the jobs that thread runs.
            thread_local lzo::Compressor compressor;
            compressor.compress(job.input, job.output);
        },
        std::ref(emit), 16, threads * bytesInFlightPerThread);
    for (std::size_t e = 0; e < files.size(); ++e) {
        const std::uint64_t size = fileSize(files[e]);
        // Set before the entry's jobs are queued, because the writer compares against it when the
        // last segment arrives.
        records[e].ucsize = std::uint32_t(size);
        queueFile(pipeline, files[e], e, size);
    }
    pipeline.flush();
}

// Builds the whole table in memory and writes it in one piece after the last entry's data.
void writeTable(const std::vector<SourceFile>& files, const std::vector<EntryRecord>& records, io::OutputFile& out)
{
    std::vector<std::uint8_t> bytes;
    const auto put = [&](std::uint32_t value) {
        std::uint8_t word[4];
        io::putU32(word, value);
        bytes.insert(bytes.end(), word, word + 4);
    };
    put(std::uint32_t(files.size()));
    for (std::size_t i = 0; i < files.size(); ++i) {
        put(std::uint32_t(files[i].name.size()));
        bytes.insert(bytes.end(), files[i].name.begin(), files[i].name.end());
        put(records[i].csize);
        put(records[i].ucsize);
        put(records[i].dataOffset);
        // Each row is a 4-byte name length, the name, then six 4-byte words; the last two are
        // always zero.
        put(packerEntryMark);
        put(0);
        put(0);
    }
    // A closing zero word follows the last row.
    put(0);
    out.write(bytes.data(), bytes.size());
}

}  // namespace

std::vector<SourceFile> collectFiles(const fs::path& source, std::string_view base)
{
    std::error_code ec;
    if (!fs::is_directory(source, ec))
        throw StepError("I/O error: cannot open folder \"" + source.string() + "\".");
    // Slashes are unified and trimmed so "\levels\" and "levels" both give the prefix "levels/".
    std::string prefix(base);
    std::replace(prefix.begin(), prefix.end(), '\\', '/');
    while (!prefix.empty() && prefix.front() == '/')
        prefix.erase(prefix.begin());
    while (!prefix.empty() && prefix.back() == '/')
        prefix.pop_back();
    if (!prefix.empty())
        prefix += '/';

    std::vector<SourceFile> files;
    collect(source, prefix, files);
    // Every name is checked here, so writing never starts with a name an unpacker would refuse.
    for (const SourceFile& file : files) {
        if (file.name.size() > maxEntryNameLength)
            throw StepError("Cannot pack \"" + file.host.string() + "\": its name in the archive would be longer than "
                            + std::to_string(maxEntryNameLength) + " bytes.");
        const CheckedName checked = checkEntryName(file.name);
        if (!checked.problem.empty())
            throw StepError("Cannot pack \"" + file.host.string() + "\" as \"" + printableName(file.name)
                            + "\": " + checked.problem + ".");
    }
    return files;
}

PackResult writeArchive(const std::vector<SourceFile>& files, const fs::path& archive, const PackOptions& options)
{
    const std::string archiveName = io::displayName(archive);
    PackResult result;
    {
        // Keyed by the lower-cased name; only the first of a group stays in the map, so every
        // later one is reported against it.
        std::unordered_map<std::string, const SourceFile*> seen;
        for (const SourceFile& file : files)
            if (const auto [it, added] = seen.emplace(lines::lowerAscii(file.name), &file); !added)
                result.warnings.push_back(
                    "\"" + file.name + "\" and \"" + it->second->name
                    + "\" differ only in letter case; unpacked on Windows, one replaces the other.");
    }

    platform::PendingFile pending(archive);
    {
        io::OutputFile out(pending.temporary(), true, archiveName);
        std::uint8_t header[plainHeaderSize] = {};
        // Word 4 of the header is the compressed flag; the first word stays zero until the table
        // offset is known.
        io::putU32(header + 4, options.compress ? 1 : 0);
        std::memcpy(header + standardBlockOffset, standardBlock.data(), standardBlock.size());
        out.write(header, sizeof header);

        std::vector<EntryRecord> records;
        if (options.compress) {
            writeCompressed(files, out, records, archiveName, workerThreads(options.threads));
        } else {
            writeStored(files, out, records, archiveName);
        }
        // The table starts where the entry data ends.
        std::uint8_t tableOffset[4];
        io::putU32(tableOffset, checkedOffset(out.position(), archiveName));
        writeTable(files, records, out);
        // Checks that the table's end also fits the format.
        checkedOffset(out.position(), archiveName);
        // Patched after everything else is written, over the zeros at the start of the header.
        out.writeAt(0, tableOffset, 4);
        result.archiveSize = out.position();
        out.close();
        for (const EntryRecord& record : records)
            result.bytes += record.ucsize;
    }
    // Runs after the inner scope has closed the output file, so the complete archive replaces the
    // old one.
    if (!pending.commit())
        throw StepError("Cannot create file \"" + archiveName + "\".");
    result.files = files.size();
    return result;
}

PackResult packFolder(const fs::path& source, std::string_view base, const fs::path& archive,
                      const PackOptions& options)
{
    return writeArchive(collectFiles(source, base), archive, options);
}

}  // namespace tarvelon::rfa

#pragma once

#include "rfa/FileIo.h"
#include "rfa/Format.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvelon::rfa {

namespace detail {

// Walks a segment table a block of entries at a time, so a huge count costs no memory.
class SegmentTable {
public:
    SegmentTable(io::InputFile& file, std::uint64_t start, std::uint32_t count);

    struct Segment {
        std::uint32_t compressed, plain, offset;
    };
    Segment next();

private:
    io::InputFile& m_file;
    std::uint64_t m_next;
    std::uint64_t m_left;
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_used = 0;
};

}  // namespace detail

struct ReadLimits {
    // The sizes of all entries together; more is refused before anything is unpacked.
    std::uint64_t maxTotalSize = std::uint64_t(16) << 30;
    // One segment may not claim more; the format's writers never go above 32768, and a
    // larger bound would let a small archive make every decoding thread hold megabytes.
    std::uint32_t maxSegmentSize = 1u << 20;
};

// Opens an archive and checks its header, its entry table and every entry's data
// layout against the file before anything is read from the entries; a damaged or
// hostile archive throws StepError naming the archive and the problem. Contents are
// then streamed entry by entry, one segment at a time, so memory stays small whatever
// the archive's size.
class ArchiveReader {
public:
    explicit ArchiveReader(const std::filesystem::path& archive, ReadLimits limits = {});

    HeaderKind headerKind() const { return m_kind; }
    bool compressedFlag() const { return m_compressed; }
    // The pack id decoded from the standard block, where the header has one.
    std::optional<std::uint32_t> packId() const { return m_packId; }
    const std::vector<Entry>& entries() const { return m_entries; }
    // Oddities that do not stop reading: long names, duplicate names, large segments.
    const std::vector<std::string>& warnings() const { return m_warnings; }
    const std::string& name() const { return m_file.name(); }

    // Hands the contents of entries()[index] to sink in pieces, in order. Throws
    // StepError when a segment does not decode to exactly its stated size.
    using Sink = std::function<void(const std::uint8_t* data, std::size_t size)>;
    void read(std::size_t index, const Sink& sink);

    // Appends a stored entry to out, inside the kernel where the system can. from is
    // this archive opened again (openAgain), so that another thread can copy while
    // this one reads on.
    void copyStored(std::size_t index, io::InputFile& from, io::OutputFile& out) const;
    // Opens the archive once more into file; StepError when it is no longer the size
    // that was checked.
    void openAgain(std::optional<io::InputFile>& file) const;

    // The segments of a segmented entry, read one after the other and left undecoded,
    // for decoding elsewhere (decodeSegment); the reader must outlive it.
    class Segments {
    public:
        // Fills stream and its decoded size; false after the last segment.
        bool next(std::vector<std::uint8_t>& stream, std::uint32_t& plainSize);
        // Reads the next segments at once, one after the other into streams: at most
        // most of them, and no further one once they claim byteLimit bytes, streams and
        // results together. Fills their stream and decoded sizes; returns how many.
        std::uint32_t nextRun(std::vector<std::uint8_t>& streams, std::uint32_t* streamSizes, std::uint32_t* plainSizes,
                              std::uint32_t most, std::size_t byteLimit);

    private:
        friend class ArchiveReader;
        Segments(io::InputFile& file, const Entry& entry);
        detail::SegmentTable m_table;
        io::InputFile& m_file;
        std::uint64_t m_streamAt;
        std::uint32_t m_left;
    };
    Segments segments(std::size_t index);

    // Decodes a segment into exactly plainSize bytes; a stream as long as its result
    // that is no LZO1X stream is taken as it is. Returns 0 or the decoder's error code.
    static int decodeSegment(const std::vector<std::uint8_t>& stream, std::uint32_t plainSize,
                             std::vector<std::uint8_t>& plain);
    static int decodeSegment(const std::uint8_t* stream, std::size_t streamSize, std::uint8_t* plain,
                             std::uint32_t plainSize);
    // Throws the StepError for a segment that decodeSegment refused.
    [[noreturn]] void segmentFailed(std::size_t index, std::uint32_t segment, std::uint32_t plainSize, int code) const;

private:
    void readHeader();
    void readTable();
    std::string checkSegments(Entry& entry);
    [[noreturn]] void damaged(const std::string& problem) const;
    std::string entryLabel(std::size_t index) const;

    std::filesystem::path m_path;
    io::InputFile m_file;
    ReadLimits m_limits;
    HeaderKind m_kind = HeaderKind::Plain;
    bool m_compressed = false;
    std::uint32_t m_tableOffset = 0;
    std::optional<std::uint32_t> m_packId;
    std::vector<Entry> m_entries;
    std::vector<std::string> m_warnings;
    std::vector<std::uint8_t> m_stream;
    std::vector<std::uint8_t> m_plain;
};

}  // namespace tarvelon::rfa

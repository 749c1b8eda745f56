/*
 * Opens an RFA archive, checks its header and entry table against the file's size, and streams
 * entries out. The constructor runs readHeader and then readTable. The header gives the table's
 * offset, and the table gives each entry's name, sizes and data offset. Each entry is sorted into
 * Empty, Stored or Segmented, and checkSegments checks each segmented entry's table once and
 * records its segment count. read passes an entry's plain bytes to a sink in pieces, either
 * straight from the file or one LZO segment at a time. SegmentTable reads segment records in
 * batches, so a table of any length is never loaded whole. Damage throws StepError; lesser
 * oddities are collected as warnings.
 */
#include "rfa/ArchiveReader.h"

#include "lines/LineList.h"
#include "lines/StepError.h"
#include "rfa/EntryName.h"
#include "rfa/Lzo.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace tarvelon::rfa {

namespace {

// Segment records are 12 bytes each, so a full batch reads 12 KiB of the table at once.
constexpr std::size_t segmentsPerRead = 1024;
// Stored entries reach the sink in pieces of at most 1 MiB, which bounds m_plain for them.
constexpr std::size_t storedChunk = 1 << 20;

std::string number(std::uint64_t value)
{
    return std::to_string(value);
}

}  // namespace

namespace detail {

SegmentTable::SegmentTable(io::InputFile& file, std::uint64_t start, std::uint32_t count)
    : m_file(file), m_next(start), m_left(count)
{}

SegmentTable::Segment SegmentTable::next()
{
    // The buffer is refilled once every record in it has been used. The first call finds an empty
    // buffer and m_used at 0, so it reads at once. next is called at most count times, the count
    // the table was made with.
    if (m_used == m_buffer.size() / 12) {
        // For example, 2500 segments are read in batches of 1024, 1024 and 452 records.
        const std::size_t take = std::min<std::uint64_t>(m_left, segmentsPerRead);
        m_buffer.resize(take * 12);
        m_file.readAt(m_next, m_buffer.data(), m_buffer.size());
        m_next += m_buffer.size();
        m_left -= take;
        m_used = 0;
    }
    const std::uint8_t* p = m_buffer.data() + 12 * m_used++;
    return {io::getU32(p), io::getU32(p + 4), io::getU32(p + 8)};
}

}  // namespace detail

using detail::SegmentTable;

ArchiveReader::ArchiveReader(const std::filesystem::path& archive, ReadLimits limits)
    : m_path(archive), m_file(archive), m_limits(limits)
{
    // Both checks run in the constructor, so any damage throws before a reader exists, and every
    // reader has a checked header and table.
    readHeader();
    readTable();
}

void ArchiveReader::damaged(const std::string& problem) const
{
    throw StepError("The archive \"" + m_file.name() + "\" is damaged: " + problem + ".");
}

std::string ArchiveReader::entryLabel(std::size_t index) const
{
    return "entry " + number(index) + " (\"" + printableName(m_entries[index].name) + "\")";
}

void ArchiveReader::readHeader()
{
    const std::uint64_t size = m_file.size();
    // Eight bytes is the least a plain header needs: the table offset and the compression flag.
    if (size < 8)
        damaged("the file is only " + number(size) + " bytes long, too short for an archive");
    std::uint8_t head[plainHeaderSize] = {};
    // A file shorter than the plain header is read only as far as it goes; the rest of head stays
    // zero.
    m_file.readAt(0, head, std::size_t(std::min<std::uint64_t>(size, sizeof head)));

    // A file that starts with the flat-archive prefix is taken as that kind; anything else is
    // taken as plain.
    if (size >= flatArchivePrefixSize && std::memcmp(head, flatArchivePrefix, flatArchivePrefixSize) == 0) {
        if (size < flatArchiveMinimumSize)
            damaged("the file is only " + number(size) + " bytes long, too short for an archive");
        m_kind = HeaderKind::FlatArchive;
        m_tableOffset = io::getU32(head + flatArchivePrefixSize);
    } else {
        m_kind = HeaderKind::Plain;
        m_tableOffset = io::getU32(head);
        const std::uint32_t flag = io::getU32(head + 4);
        // Any nonzero flag means compressed; a value above 1 is only a warning, not damage.
        m_compressed = flag != 0;
        if (flag > 1)
            m_warnings.push_back("The compression flag is " + number(flag) + "; it is taken as 1.");
        // The pack id is computed only when the table starts past the plain header, so the bytes
        // summed belong to the header and not to the entry table.
        if (m_tableOffset >= plainHeaderSize) {
            std::uint32_t sum = 0;
            // The pack id is the word at byte 152 minus the byte sum of the 143 bytes from
            // standardBlockOffset; the unsigned subtraction wraps modulo 2^32.
            for (std::size_t i = standardBlockOffset; i < standardBlockOffset + 143; ++i)
                sum += head[i];
            m_packId = io::getU32(head + 152) - sum;
        }
    }
    // size - 4 cannot wrap, since size is at least 8 here, and the bound leaves room for the
    // 4-byte entry count. For example, a 100-byte file accepts offsets 8 to 96.
    if (m_tableOffset < 8 || m_tableOffset > size - 4)
        damaged("the entry table offset " + number(m_tableOffset) + " lies outside the file of " + number(size)
                + " bytes");
}

void ArchiveReader::readTable()
{
    const std::uint64_t size = m_file.size();
    std::uint8_t word[4];
    m_file.readAt(m_tableOffset, word, 4);
    const std::uint32_t count = io::getU32(word);
    // Each entry needs at least minimumEntrySize bytes, so a huge claimed count is refused before
    // reserve allocates for it.
    const std::uint64_t room = (size - m_tableOffset - 4) / minimumEntrySize;
    if (count > room)
        damaged("the entry table claims " + number(count) + " entries, but the file has room for " + number(room));

    std::uint64_t position = m_tableOffset + 4;
    std::uint64_t total = 0;
    std::unordered_map<std::string, std::size_t> seen;
    m_entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t left = size - position;
        if (left < minimumEntrySize)
            damaged("entry " + number(i) + " runs past the end of the file");
        m_file.readAt(position, word, 4);
        const std::uint32_t nameLength = io::getU32(word);
        // The name is checked against left - minimumEntrySize so that the name and the fixed
        // fields both fit. The subtraction cannot wrap, because the check above guarantees left is
        // at least minimumEntrySize.
        if (nameLength > left - minimumEntrySize)
            damaged("entry " + number(i) + " runs past the end of the file (name of " + number(nameLength) + " bytes)");
        if (nameLength > maxEntryNameLength)
            damaged("entry " + number(i) + " has a name of " + number(nameLength) + " bytes");

        Entry entry;
        entry.name.resize(nameLength);
        m_file.readAt(position + 4, entry.name.data(), nameLength);
        std::uint8_t fields[24];
        m_file.readAt(position + 4 + nameLength, fields, sizeof fields);
        // An entry is a 4-byte name length, the name, and then six 32-bit words: compressed size,
        // plain size, data offset and three unknown words.
        position += 4 + nameLength + sizeof fields;
        entry.csize = io::getU32(fields);
        entry.ucsize = io::getU32(fields + 4);
        entry.dataOffset = io::getU32(fields + 8);
        for (int k = 0; k < 3; ++k)
            entry.unknown[k] = io::getU32(fields + 12 + 4 * k);
        m_entries.push_back(std::move(entry));
        // The checks below use the stored element, since entry has been moved from. entryLabel(i)
        // also reads m_entries[i], which exists only after the push.
        Entry& e = m_entries.back();

        // The sum is taken in 64 bits, so offset plus size cannot wrap past 2^32.
        if (std::uint64_t(e.dataOffset) + e.csize > size)
            damaged(entryLabel(i) + " has its data at " + number(e.dataOffset) + ".."
                    + number(std::uint64_t(e.dataOffset) + e.csize) + ", past the end of the file at " + number(size));
        if (nameLength > longEntryNameLength)
            m_warnings.push_back("The name of " + entryLabel(i) + " is longer than " + number(longEntryNameLength)
                                 + " bytes.");
        // Names that differ only in ASCII case, or in backslash versus slash, count as the same.
        // seen keeps the first index, so the warning names both entries.
        std::string key = lines::lowerAscii(e.name);
        std::replace(key.begin(), key.end(), '\\', '/');
        if (const auto [it, added] = seen.emplace(std::move(key), i); !added)
            m_warnings.push_back(entryLabel(i) + " has the same name as " + entryLabel(it->second)
                                 + "; the later one wins.");

        // For example: ucsize 0 is Empty whatever csize says; csize 500 with ucsize 2000 is
        // Segmented and must pass checkSegments; equal sizes in an uncompressed archive are
        // Stored.
        if (e.ucsize == 0) {
            e.layout = EntryLayout::Empty;
        } else if (e.csize != e.ucsize) {
            e.layout = EntryLayout::Segmented;
            if (const std::string problem = checkSegments(e); !problem.empty())
                damaged(entryLabel(i) + ": " + problem);
        } else {
            // Equal sizes mean stored data, except in a compressed archive whose writer
            // happened to hit the same size with a genuine segment table.
            e.layout = m_compressed ? EntryLayout::Segmented : EntryLayout::Stored;
            // A failed check here does not throw: the entry falls back to Stored, and the failed
            // check leaves entry.segments unset.
            if (m_compressed && !checkSegments(e).empty())
                e.layout = EntryLayout::Stored;
        }
        total += e.ucsize;
        // The limit applies to the sum of plain sizes over all entries read so far, checked as
        // each entry is added.
        if (total > m_limits.maxTotalSize)
            damaged("its entries add up to more than " + number(m_limits.maxTotalSize) + " bytes");
    }
}

// Checks the segment table of a segmented entry against the entry's sizes; an empty
// text when it holds together. Fills in the segment count.
std::string ArchiveReader::checkSegments(Entry& entry)
{
    // Problems are returned, not thrown, so that readTable can use a failed check as a verdict on
    // an entry whose two sizes are equal.
    if (entry.csize < 4)
        return "its data is too short for a segment table";
    std::uint8_t word[4];
    m_file.readAt(entry.dataOffset, word, 4);
    const std::uint32_t count = io::getU32(word);
    // For example, 3 segments give a table of 4 + 36 = 40 bytes. The size is computed in 64 bits,
    // so a huge count cannot wrap.
    const std::uint64_t tableEnd = 4 + 12 * std::uint64_t(count);
    if (tableEnd > entry.csize)
        return "its segment table of " + number(count) + " segments is larger than its data";

    SegmentTable table(m_file, std::uint64_t(entry.dataOffset) + 4, count);
    std::uint64_t compressed = 0;
    std::uint64_t plain = 0;
    bool offsetsAgree = true;
    bool largeSegment = false;
    // The loop returns at the first bad segment without reading the rest of the table.
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto s = table.next();
        if (s.plain > m_limits.maxSegmentSize)
            return "segment " + number(i) + " claims " + number(s.plain) + " bytes";
        // A compressed size above LZO's bound for the segment's plain size cannot be a valid
        // stream.
        if (s.compressed > lzo::maxStreamSize(s.plain))
            return "segment " + number(i) + " has " + number(s.compressed) + " bytes, more than any LZO1X stream of "
                + number(s.plain) + " bytes needs";
        // The offsets are only compared here and never used for reading, because read takes the
        // segments back to back.
        offsetsAgree = offsetsAgree && s.offset == compressed;
        largeSegment = largeSegment || s.plain > segmentSize;
        compressed += s.compressed;
        plain += s.plain;
    }
    // The table and the streams together must fill csize exactly. For example, two segments of 300
    // and 200 compressed bytes need a csize of 28 + 500 = 528.
    if (tableEnd + compressed != entry.csize)
        return "its segments take " + number(tableEnd + compressed) + " bytes, but the entry has "
            + number(entry.csize);
    if (plain != entry.ucsize)
        return "its segments hold " + number(plain) + " bytes, but the entry states " + number(entry.ucsize);

    const std::string label = "Entry \"" + printableName(entry.name) + "\"";
    if (!offsetsAgree)
        m_warnings.push_back(
            label + ": the segment offsets disagree with the segment sizes; the segments are read back to back.");
    if (largeSegment)
        m_warnings.push_back(label + " has segments larger than " + number(segmentSize) + " bytes.");
    // Set only on success; Segments walks exactly this many segments.
    entry.segments = count;
    return {};
}

void ArchiveReader::read(std::size_t index, const Sink& sink)
{
    const Entry& entry = m_entries.at(index);
    switch (entry.layout) {
    case EntryLayout::Empty: return;
    case EntryLayout::Stored: {
        // m_plain is reused across calls, so the bytes the sink receives are overwritten by the
        // next piece.
        m_plain.resize(std::min<std::size_t>(storedChunk, entry.ucsize));
        for (std::uint64_t done = 0; done < entry.ucsize;) {
            // For example, a 2.5 MiB entry reaches the sink in pieces of 1, 1 and 0.5 MiB.
            const std::size_t take = std::size_t(std::min<std::uint64_t>(m_plain.size(), entry.ucsize - done));
            m_file.readAt(entry.dataOffset + done, m_plain.data(), take);
            sink(m_plain.data(), take);
            done += take;
        }
        return;
    }
    case EntryLayout::Segmented: break;
    }

    // Segmented entries are decoded one segment at a time into m_plain. A segment that fails to
    // decode throws through segmentFailed before the sink sees it.
    Segments cursor(m_file, entry);
    std::uint32_t plainSize = 0;
    for (std::uint32_t i = 0; cursor.next(m_stream, plainSize); ++i) {
        if (const int result = decodeSegment(m_stream, plainSize, m_plain); result != 0)
            segmentFailed(index, i, plainSize, result);
        sink(m_plain.data(), plainSize);
    }
}

ArchiveReader::Segments::Segments(io::InputFile& file, const Entry& entry)
    : m_table(file, std::uint64_t(entry.dataOffset) + 4, entry.segments), m_file(file),
      m_streamAt(std::uint64_t(entry.dataOffset) + 4 + 12 * std::uint64_t(entry.segments)), m_left(entry.segments)
{}

bool ArchiveReader::Segments::next(std::vector<std::uint8_t>& stream, std::uint32_t& plainSize)
{
    // m_left starts at entry.segments, so the cursor stops exactly where checkSegments counted.
    if (m_left == 0)
        return false;
    --m_left;
    const auto segment = m_table.next();
    stream.resize(segment.compressed);
    m_file.readAt(m_streamAt, stream.data(), segment.compressed);
    m_streamAt += segment.compressed;
    plainSize = segment.plain;
    return true;
}

// Gathers up to most segments and reads all their streams in one file read; streamSizes and
// plainSizes must have room for most values. byteLimit is tested before each segment, so a run can
// exceed it by the last segment's sizes. At least one segment is taken when most and byteLimit are
// both nonzero and segments remain.
std::uint32_t ArchiveReader::Segments::nextRun(std::vector<std::uint8_t>& streams, std::uint32_t* streamSizes,
                                               std::uint32_t* plainSizes, std::uint32_t most, std::size_t byteLimit)
{
    std::uint32_t taken = 0;
    std::size_t streamBytes = 0;
    std::size_t claimed = 0;
    while (taken < most && m_left > 0 && claimed < byteLimit) {
        --m_left;
        const auto segment = m_table.next();
        streamSizes[taken] = segment.compressed;
        plainSizes[taken] = segment.plain;
        streamBytes += segment.compressed;
        claimed += std::size_t(segment.compressed) + segment.plain;
        ++taken;
    }
    streams.resize(streamBytes);
    // The streams lie back to back in streams, in table order; the caller splits them using
    // streamSizes.
    m_file.readAt(m_streamAt, streams.data(), streamBytes);
    m_streamAt += streamBytes;
    return taken;
}

void ArchiveReader::copyStored(std::size_t index, io::InputFile& from, io::OutputFile& out) const
{
    const Entry& entry = m_entries.at(index);
    // ucsize is the length copied; for a Stored entry it equals the number of bytes stored.
    out.append(from, entry.dataOffset, entry.ucsize);
}

void ArchiveReader::openAgain(std::optional<io::InputFile>& file) const
{
    // Only a change in size is noticed: a file changed to the same size passes.
    file.emplace(m_path);
    if (file->size() != m_file.size())
        throw StepError("Cannot read file \"" + name() + "\": it changed while being read.");
}

ArchiveReader::Segments ArchiveReader::segments(std::size_t index)
{
    const Entry& entry = m_entries.at(index);
    return Segments(m_file, entry);
}

int ArchiveReader::decodeSegment(const std::vector<std::uint8_t>& stream, std::uint32_t plainSize,
                                 std::vector<std::uint8_t>& plain)
{
    plain.resize(plainSize);
    return decodeSegment(stream.data(), stream.size(), plain.data(), plainSize);
}

int ArchiveReader::decodeSegment(const std::uint8_t* stream, std::size_t streamSize, std::uint8_t* plain,
                                 std::uint32_t plainSize)
{
    const int result = lzo::decompressExact(stream, streamSize, plain, plainSize);
    if (result == 0)
        return 0;
    // A segment of the same size may be kept as it is; an LZO stream comes first.
    if (streamSize != plainSize)
        return result;
    std::memcpy(plain, stream, plainSize);
    return 0;
}

void ArchiveReader::segmentFailed(std::size_t index, std::uint32_t segment, std::uint32_t plainSize, int code) const
{
    // The message gives the segment's index within the entry, its expected plain size and the LZO
    // error text.
    damaged(entryLabel(index) + ": segment " + number(segment) + " does not decode to its " + number(plainSize)
            + " bytes: " + lzo::errorText(code));
}

}  // namespace tarvelon::rfa

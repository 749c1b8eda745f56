// Unpacking reads, decodes and writes on different threads at once: the files must
// still come out whole and in table order, and a failure anywhere in the middle must
// still take away everything the run made.

#include "lines/StepError.h"
#include "rfa/ArchiveReader.h"
#include "rfa/ArchiveWriter.h"
#include "rfa/Extract.h"
#include "rfa/Format.h"
#include "rfa/Lzo.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;
using namespace tarvelon;
using testsupport::filesBelow;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Encodes v as four little-endian bytes, as the archive format stores its words.
std::string u32(std::uint32_t v)
{
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// Bytes that compress somewhat: script lines between runs of noise.
std::string sample(std::size_t size, std::mt19937& random)
{
    // Each loop either appends a text line with random numbers or 48 random bytes. resize then
    // cuts the last piece so the length is exactly size.
    std::string out;
    out.reserve(size + 64);
    while (out.size() < size) {
        if (random() % 2) {
            out += "Object.absolutePosition " + std::to_string(random() % 4096) + "/" + std::to_string(random() % 200)
                + "/" + std::to_string(random() % 4096) + "\r\n";
        } else {
            for (int i = 0; i < 48; ++i)
                out += char(random());
        }
    }
    out.resize(size);
    return out;
}

// Many small files around the segment size and a few large ones, in several folders.
void makeLevel(const fs::path& root)
{
    // A fixed seed makes the tree, and so every packed archive, the same on every run.
    std::mt19937 random(7);
    // The first eight files take these sizes: empty, one byte, and values one below, at and one
    // above multiples of 32768. The rest are random below 50000.
    const std::size_t edges[] = {0, 1, 100, 32767, 32768, 32769, 65536, 98305};
    for (int i = 0; i < 240; ++i) {
        const std::size_t size = i < 8 ? edges[i] : random() % 50000;
        writeFile(root / ("Folder" + std::to_string(i % 7)) / ("File" + std::to_string(i) + ".con"),
                  sample(size, random));
    }
    // Three larger files of 1 MiB plus 0, 7 and 14 bytes put several segments in one entry.
    for (int i = 0; i < 3; ++i)
        writeFile(root / "Textures" / ("Big" + std::to_string(i) + ".dds"),
                  sample((1u << 20) + 7u * unsigned(i), random));
}

rfa::ExtractOptions threads(unsigned count)
{
    rfa::ExtractOptions options;
    options.threads = count;
    return options;
}

// Any name starting with ".tvtmp-" counts as an unfinished write left behind.
bool anyTemporary(const fs::path& root)
{
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().filename().string().starts_with(".tvtmp-"))
            return true;
    return false;
}

// Replaces the first stream of entry index with one that decodes to three bytes and
// leaves input over, keeping every size as it was.
void breakFirstSegment(const fs::path& archive, std::size_t index)
{
    // Reopens the archive to find where the entry's data and segment table start.
    const rfa::Entry entry = rfa::ArchiveReader(archive).entries().at(index);
    ASSERT_EQ(entry.layout, rfa::EntryLayout::Segmented);
    std::fstream file(archive, std::ios::in | std::ios::out | std::ios::binary);
    char word[4];
    // Skipping the 4-byte segment count reaches the first table row, whose first word is the first
    // stream's compressed length.
    file.seekg(std::streamoff(entry.dataOffset) + 4);
    file.read(word, 4);
    const std::uint32_t streamSize = std::uint32_t(std::uint8_t(word[0])) | std::uint32_t(std::uint8_t(word[1])) << 8
        | std::uint32_t(std::uint8_t(word[2])) << 16 | std::uint32_t(std::uint8_t(word[3])) << 24;
    // A 7-byte literal stream that decodes to "abc". Padding it with zeros up to the old length
    // keeps every size and offset valid, and the padding is the leftover input.
    std::string stream = std::string(1, char(17 + 3)) + "abc" + std::string("\x11\x00\x00", 3);
    ASSERT_LE(stream.size(), streamSize);
    stream.resize(streamSize, '\0');
    // The streams begin right after the count and the 12-byte rows, so this overwrites the first
    // stream in place.
    file.seekp(std::streamoff(entry.dataOffset) + 4 + 12 * std::streamoff(entry.segments));
    file.write(stream.data(), std::streamsize(stream.size()));
}

}  // namespace

TEST(UnpackPipeline, everyFileComesOutAsPackedWhateverTheThreads)
{
    TempDir dir;
    makeLevel(dir / "src");
    const auto expected = filesBelow(dir / "src");
    // Every thread count must reproduce the source tree exactly, for both the stored and the
    // compressed archive, with no leftovers.
    for (const bool compress : {false, true}) {
        rfa::PackOptions pack;
        pack.compress = compress;
        const fs::path archive = dir / (compress ? "c.rfa" : "s.rfa");
        rfa::packFolder(dir / "src", "", archive, pack);
        for (const unsigned count : {1u, 2u, 5u}) {
            SCOPED_TRACE(std::string(compress ? "compressed, " : "stored, ") + std::to_string(count) + " thread(s)");
            const fs::path out = dir / ("out" + std::to_string(count) + (compress ? "c" : "s"));
            fs::create_directory(out);
            const auto result = rfa::extractArchive(archive, out, threads(count));
            EXPECT_EQ(result.files, expected.size());
            EXPECT_TRUE(filesBelow(out) == expected);
            EXPECT_FALSE(anyTemporary(out));
        }
    }
}

TEST(UnpackPipeline, storedEntriesBetweenCompressedOnesKeepTheirPlace)
{
    // A compressed archive whose odd entries are kept as they are, as other packers
    // write them: workers copy those, several at once, while others decode.
    std::mt19937 random(3);
    // Builds the archive by hand because packFolder with compression has no way to mix in stored
    // entries.
    rfa::lzo::Compressor compressor;
    std::string data, table;
    std::map<std::string, std::string> expected;
    const std::uint32_t entryCount = 60;
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        const std::string name = "Level/F" + std::to_string(i) + ".raw";
        // "Stor" read as a segment count is far larger than the data: no segment table.
        const std::string plain
            = i % 2 ? "Stored " + sample(random() % 90000, random) : sample(random() % 90000, random);
        expected[name] = plain;
        std::string entry;
        if (i % 2) {
            entry = plain;
        } else {
            // Rounds up: a plain of one byte more than segmentSize needs two segments, and an
            // empty plain gets none, leaving the entry as just u32(0).
            const auto segments = std::uint32_t((plain.size() + rfa::segmentSize - 1) / rfa::segmentSize);
            std::string streams;
            entry = u32(segments);
            for (std::uint32_t s = 0; s < segments; ++s) {
                const std::string piece = plain.substr(s * std::size_t(rfa::segmentSize), rfa::segmentSize);
                std::vector<std::uint8_t> stream;
                compressor.compress(piece, stream);
                // Each row holds the stream length, the decoded piece length and the stream's
                // offset among the streams that follow the table.
                entry += u32(std::uint32_t(stream.size())) + u32(std::uint32_t(piece.size()))
                    + u32(std::uint32_t(streams.size()));
                streams.append(stream.begin(), stream.end());
            }
            entry += streams;
        }
        table += u32(std::uint32_t(name.size())) + name + u32(std::uint32_t(entry.size()))
            + u32(std::uint32_t(plain.size())) + u32(std::uint32_t(8 + data.size())) + u32(0) + u32(0) + u32(0);
        data += entry;
    }
    TempDir dir;
    writeFile(dir / "mixed.rfa",
              u32(std::uint32_t(8 + data.size())) + u32(1) + data + u32(entryCount) + table + u32(0));
    for (const unsigned count : {1u, 2u, 4u}) {
        const fs::path out = dir / ("out" + std::to_string(count));
        fs::create_directory(out);
        rfa::extractArchive(dir / "mixed.rfa", out, threads(count));
        EXPECT_TRUE(filesBelow(out) == expected) << count << " thread(s)";
    }
}

TEST(UnpackPipeline, aFailureInTheMiddleLeavesNothingOfTheRunBehind)
{
    TempDir dir;
    makeLevel(dir / "src");
    rfa::PackOptions pack;
    pack.compress = true;
    // Both archives use the prefix "Level", so every entry name starts with it and matches the
    // Kept.txt path written below.
    rfa::packFolder(dir / "src", "Level", dir / "c.rfa", pack);
    rfa::packFolder(dir / "src", "Level", dir / "s.rfa");
    const std::vector<rfa::Entry> entries = rfa::ArchiveReader(dir / "c.rfa").entries();
    // An entry with a few hundred files before it and some after.
    std::size_t middle = entries.size() / 2;
    // Moves forward from the halfway entry to the first segmented one, so breakFirstSegment can
    // act on it.
    while (entries[middle].layout != rfa::EntryLayout::Segmented)
        ++middle;
    std::string middleName = entries[middle].name;
    // Entry names use backslashes, while the target paths here need forward slashes.
    std::replace(middleName.begin(), middleName.end(), '\\', '/');

    struct Case {
        const char* why;
        const char* archive;
        std::function<void(const fs::path& archive, const fs::path& target)> prepare;
        const char* message;
    };
    const auto folderInTheWay
        = [&](const fs::path&, const fs::path& target) { fs::create_directories(target / middleName / "inside"); };
    const std::vector<Case> cases = {
        {"a segment that does not decode (found by a decoding thread)", "c.rfa",
         [&](const fs::path& archive, const fs::path&) { breakFirstSegment(archive, middle); }, "does not decode"},
        {"a folder where a file goes (found while placing the files)", "c.rfa", folderInTheWay,
         "a folder of that name exists"},
        {"a folder where a file goes, stored entries being copied on other threads", "s.rfa", folderInTheWay,
         "a folder of that name exists"},
    };
    for (const Case& c : cases) {
        for (const unsigned count : {1u, 2u}) {
            SCOPED_TRACE(std::string(c.why) + ", " + std::to_string(count) + " thread(s)");
            // Every round works on a fresh copy, because breakFirstSegment changes the archive in
            // place.
            const fs::path archive = dir / "broken.rfa";
            const fs::path target = dir / "target";
            fs::remove_all(target);
            fs::copy_file(dir / c.archive, archive, fs::copy_options::overwrite_existing);
            // Kept.txt sits in a folder the run also writes into. It must survive, and the
            // snapshot must match exactly, so the run may remove only what it made.
            writeFile(target / "Level/Folder1/Kept.txt", "kept");
            c.prepare(archive, target);
            const auto before = testsupport::snapshot(target);
            const std::string error
                = testsupport::errorOf([&] { rfa::extractArchive(archive, target, threads(count)); });
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
            EXPECT_EQ(testsupport::snapshot(target), before);
            EXPECT_FALSE(anyTemporary(target));
        }
    }
}

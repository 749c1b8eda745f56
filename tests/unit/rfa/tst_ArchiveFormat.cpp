/*
 * Tests pack folders with packFolder, read the results with ArchiveReader and unpack them with
 * extractArchive, in both stored and compressed modes. The helpers turn hex text into bytes, make
 * repeatable sample data that mixes text with noise, and build option structs. The tests check
 * exact archive bytes, entry order, how links and special files are handled, round trips, and that
 * one or two threads give the same bytes. They also cover hand-built fixtures, merging into
 * folders whose case differs, and extracting one entry. Each test works inside its own TempDir.
 */
#include "lines/StepError.h"
#include "rfa/ArchiveReader.h"
#include "rfa/ArchiveWriter.h"
#include "rfa/Extract.h"
#include "rfa/Lzo.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>

#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace tarvelon;
using testsupport::filesBelow;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Turns hex text into raw bytes, two digits per byte, and skips any spaces or newlines before each
// pair so the expected archives can be grouped into fields. For example, "01000000 1b000000" gives
// the eight bytes 01 00 00 00 1B 00 00 00.
std::string hex(std::string_view text)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        while (text[i] == ' ' || text[i] == '\n')
            ++i;
        bytes += char(std::stoi(std::string(text.substr(i, 2)), nullptr, 16));
    }
    return bytes;
}

// Bytes 8..155 of every written archive.
const std::string block = hex("63EC95BFFE7B093C3AF072EEA472E7D93FCC99C0D371C14689BDD753B57E05B9"
                              "F3B3DB18759444FF9BD2B953C41FB4F565F1689F5883AF0F761D4468679632D5"
                              "B9178C6F30215F615DD2E5497264FBE255F6D5E1F38FF11CD76049F1FB49CDE6"
                              "DE9F108DD62D42ABA8785E985648A4E938634A4D4E9C6FB5D50C50B818A0BE35"
                              "89D4D03A10BDD524A34D8C0817D398004BD01248");

// Text that compresses, mixed with bytes that do not, like a level's scripts and maps.
std::string sample(std::size_t size, unsigned seed)
{
    // A fixed seed gives the same bytes on every run, so the size and equality checks below can be
    // repeated.
    std::mt19937 random(seed);
    std::string out;
    out.reserve(size);
    while (out.size() < size) {
        // Each pass adds either one text line or 64 bytes of noise; char(random()) keeps only the
        // low byte of each draw.
        if (random() % 2) {
            out += "ObjectTemplate.setPosition " + std::to_string(random() % 4096) + "/"
                + std::to_string(random() % 200) + "/" + std::to_string(random() % 4096) + "\r\n";
        } else {
            for (int i = 0; i < 64; ++i)
                out += char(random());
        }
    }
    // The last pass usually overshoots, so the result is trimmed to exactly the requested size.
    out.resize(size);
    return out;
}

// threads is passed through unchanged; the default of 0 is whatever packFolder makes of it.
rfa::PackOptions packCompressed(unsigned threads = 0)
{
    rfa::PackOptions options;
    options.compress = true;
    options.threads = threads;
    return options;
}

// The index is zero-based: with entries a.con and b.con, only(1) selects b.con.
rfa::ExtractOptions only(std::size_t index)
{
    rfa::ExtractOptions options;
    options.onlyEntry = index;
    return options;
}

// Returns the entry names in the order they appear in the archive, which is the order the order
// test checks.
std::vector<std::string> names(const fs::path& archive)
{
    std::vector<std::string> out;
    const rfa::ArchiveReader reader(archive);
    for (const auto& entry : reader.entries())
        out.push_back(entry.name);
    return out;
}

}  // namespace

TEST(RfaWriter, writesTheDocumentedBytesInBothModes)
{
    // The format's worked examples, with the game packer's mark in the first unknown field.
    const std::string mark = hex("E0211300");
    // The same name is expected in both archives, although the second pack passes the prefix with
    // backslashes and a trailing separator. So the writer must turn it into this form.
    const std::string name = "bf1942/levels/Tiny/Init.con";
    const std::string stored = hex("ac000000 00000000") + block + "rem tiny level\r\n" + hex("01000000 1b000000") + name
        + hex("10000000 10000000 9c000000") + mark + hex("00000000 00000000 00000000");
    const std::string compressed = hex("b6000000 01000000") + block
        + hex("01000000 0a000000 c8000000 00000000 136162 20a50400 110000 01000000 1b000000") + name
        + hex("1a000000 c8000000 9c000000") + mark + hex("00000000 00000000 00000000");

    // Stored mode: the file's 16 bytes sit unchanged after the header block, ahead of the
    // directory.
    TempDir dir;
    writeFile(dir / "Tiny/Init.con", "rem tiny level\r\n");
    rfa::packFolder(dir / "Tiny", "bf1942/levels/Tiny", dir / "s.rfa");
    EXPECT_EQ(readFile(dir / "s.rfa"), stored);

    // 100 copies of "ab" make 200 bytes of repeats, so compression gives a short, predictable
    // stream.
    std::string ab;
    for (int i = 0; i < 100; ++i)
        ab += "ab";
    writeFile(dir / "Tiny/Init.con", ab);
    rfa::packFolder(dir / "Tiny", "bf1942\\levels\\Tiny\\", dir / "c.rfa", packCompressed());
    EXPECT_EQ(readFile(dir / "c.rfa"), compressed);
    EXPECT_EQ(rfa::ArchiveReader(dir / "c.rfa").packId(), 0x48128321u);
}

// Traced: the top-level files A.CON, B.CON and _X.CON come first, then the folders. AA sorts
// before SUB, and inside Sub the files c and z come before the folder Deeper.
TEST(RfaWriter, ordersEntriesAsTheGamePackerDoes)
{
    // Files before folders, names compared upper-cased: "_" (0x5F) sorts after letters.
    TempDir dir;
    for (const char* file : {"b.con", "_x.con", "A.con", "Sub/z.con", "Sub/Deeper/y.con", "aa/x.con", "Sub/c.con"})
        writeFile(dir / "src" / file, file);
    rfa::packFolder(dir / "src", "base", dir / "o.rfa");
    EXPECT_EQ(names(dir / "o.rfa"),
              (std::vector<std::string>{"base/A.con", "base/b.con", "base/_x.con", "base/aa/x.con", "base/Sub/c.con",
                                        "base/Sub/z.con", "base/Sub/Deeper/y.con"}));
}

TEST(RfaWriter, followsLinksToFilesAndRefusesLinksToFoldersAndSpecialFiles)
{
    TempDir dir;
    writeFile(dir / "elsewhere/shared.con", "shared bytes");
    writeFile(dir / "src/own.con", "own");
    fs::create_symlink(dir / "elsewhere/shared.con", dir / "src/linked.con");
    // The file link must be packed with its target's content in both modes, and "out" is removed
    // after each pass so the next extraction is checked on its own.
    for (const bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "stored");
        const fs::path archive = dir / (compress ? "c.rfa" : "s.rfa");
        rfa::packFolder(dir / "src", "base", archive, compress ? packCompressed(2) : rfa::PackOptions{});
        fs::create_directory(dir / "out");
        rfa::extractArchive(archive, dir / "out");
        EXPECT_EQ(filesBelow(dir / "out/base"),
                  (std::map<std::string, std::string>{{"linked.con", "shared bytes"}, {"own.con", "own"}}));
        fs::remove_all(dir / "out");
    }

    // Each row plants one kind of entry that is refused, and names the exact message packFolder
    // must give for it.
    const struct {
        const char* what;
        void (*plant)(const fs::path& at, const fs::path& elsewhere);
        const char* message;
    } refused[] = {
        {"link to a folder",
         [](const fs::path& at, const fs::path& elsewhere) { fs::create_directory_symlink(elsewhere, at); },
         "it is a link to a folder, which is not followed."},
        {"pipe", [](const fs::path& at, const fs::path&) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); },
         "it is not a plain file."},
        {"dangling link",
         [](const fs::path& at, const fs::path& elsewhere) { fs::create_symlink(elsewhere / "gone.con", at); },
         "it is not a plain file."},
    };
    // Every row must fail with the planted path in the message and leave no partial archive.
    // Deeper is then removed so the next row starts clean.
    for (const auto& row : refused) {
        SCOPED_TRACE(row.what);
        const fs::path planted = dir / "src/Deeper/planted";
        fs::create_directories(planted.parent_path());
        row.plant(planted, dir / "elsewhere");
        try {
            rfa::packFolder(dir / "src", "base", dir / "refused.rfa");
            ADD_FAILURE() << "packed";
        } catch (const StepError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot pack \"" + planted.string() + "\": " + row.message);
        }
        EXPECT_FALSE(fs::exists(dir / "refused.rfa"));
        fs::remove_all(dir / "src/Deeper");
    }
}

// The seven files include an empty one, a 5 << 20 = 5242880-byte file, a mixed-case path and a
// name with the single byte 0xE9.
TEST(RfaArchive, roundTripsAFolderInBothModes)
{
    TempDir dir;
    const fs::path source = dir / "src";
    writeFile(source / "Init.con", "rem init\r\n");
    writeFile(source / "EMPTY.con", "");
    writeFile(source / "Pathfinding/Exact.raw", sample(32768, 1));
    writeFile(source / "Pathfinding/OneMore.raw", sample(32769, 2));
    writeFile(source / "Textures/Big.dds", sample(5 << 20, 3));
    writeFile(source / "MiXeD/CaSe/File.Con", "mixed");
    writeFile(source / "caf\xE9.con", "latin-1 name");

    for (const bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "stored");
        const fs::path archive = dir / (compress ? "c.rfa" : "s.rfa");
        const auto packed = rfa::packFolder(source, "bf1942/levels/Berlin", archive,
                                            compress ? packCompressed(2) : rfa::PackOptions{});
        EXPECT_EQ(packed.files, 7u);

        rfa::ArchiveReader reader(archive);
        EXPECT_EQ(reader.compressedFlag(), compress);
        // Every compressed entry, even the empty one, must have csize different from ucsize;
        // stored entries must have the two equal.
        for (const auto& entry : reader.entries())
            if (compress)
                EXPECT_NE(entry.csize, entry.ucsize) << entry.name;
            else
                EXPECT_EQ(entry.csize, entry.ucsize) << entry.name;

        const fs::path out = dir / (compress ? "out-c" : "out-s");
        fs::create_directory(out);
        rfa::extractArchive(archive, out);
        EXPECT_EQ(filesBelow(out / "bf1942/levels/Berlin"), filesBelow(source));
        // A count of exactly 7 shows that nothing was extracted outside the prefix folder.
        EXPECT_EQ(filesBelow(out).size(), 7u);
    }

    // One thread or two: the same bytes.
    rfa::packFolder(source, "bf1942/levels/Berlin", dir / "c1.rfa", packCompressed(1));
    EXPECT_EQ(readFile(dir / "c1.rfa"), readFile(dir / "c.rfa"));
}

TEST(RfaArchive, compressedEntriesNeverComeOutTheSizeOfTheirFile)
{
    // Find a file whose LZO1X-999 stream plus the 16-byte segment table is exactly as
    // long as the file, which a per-entry reader would take for stored data.
    const std::size_t size = 1000;
    rfa::lzo::Compressor compressor;
    std::vector<std::uint8_t> stream;
    std::string hit;
    std::mt19937 noise(7);
    std::string data(size, 'z');
    // Starting from 1000 'z' bytes, each step replaces one more leading byte with noise, which
    // moves the stream length until stream + 16 equals the file size or all 1000 bytes are noise.
    for (std::size_t random = 0; random <= size && hit.empty(); ++random) {
        if (random > 0)
            data[random - 1] = char(noise());
        compressor.compress(data, stream);
        if (stream.size() + 16 == size)
            hit = data;
    }
    ASSERT_FALSE(hit.empty()) << "no colliding file found";

    TempDir dir;
    writeFile(dir / "src/hit.bin", hit);
    rfa::packFolder(dir / "src", "x", dir / "c.rfa", packCompressed());
    const rfa::ArchiveReader reader(dir / "c.rfa");
    // Even at this size, the writer must record the entry so that csize and ucsize differ, and
    // extraction must still give back the original bytes.
    EXPECT_NE(reader.entries().at(0).csize, reader.entries().at(0).ucsize);
    fs::create_directory(dir / "out");
    rfa::extractArchive(dir / "c.rfa", dir / "out");
    EXPECT_EQ(readFile(dir / "out/x/hit.bin"), hit);
}

TEST(RfaArchive, readsArchivesBuiltByHandFromTheFormat)
{
    std::string ab, big;
    for (int i = 0; i < 100; ++i)
        ab += "ab";
    // big is 16384 × 2 = 32768 bytes of "ab" plus 40 digits, 32808 bytes in all.
    for (int i = 0; i < 16384; ++i)
        big += "ab";
    for (int i = 0; i < 4; ++i)
        big += "0123456789";
    struct Case {
        const char* archive;
        std::map<std::string, std::string> files;
    };
    const Case cases[] = {
        {"plain-compressed.rfa",
         {{"bf1942/levels/Tiny/Init.con", ab},
          {"bf1942/levels/Tiny/Empty.con", ""},
          {"bf1942/levels/Tiny/Pathfinding/big.raw", big},
          {"bf1942/levels/Tiny/thirty.con", "abcdefghijklmnopqrstuvwabcdefg"},
          {"bf1942/levels/Tiny/kept.con", "rem kept as it is\r\n"}}},
        {"flat-archive-1.1.rfa",
         {{"menu/readme.txt", "menu text\r\n"},
          {"bf1942/levels/Flat/Init.con", "rem flat level\r\n"},
          {"bf1942/levels/Flat/seg.con", "segmented in a flat archive"}}},
        {"plain-no-block.rfa", {{"bf1942/levels/Old/Init.con", "rem no block\r\n"}}},
    };
    // Each fixture must give exactly the listed files and no warnings.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        TempDir dir;
        const auto result = rfa::extractArchive(testsupport::fixturePath(std::string("rfa/") + c.archive), dir.path());
        EXPECT_EQ(filesBelow(dir.path()), c.files);
        EXPECT_TRUE(result.warnings.empty());
    }
    EXPECT_EQ(rfa::ArchiveReader(testsupport::fixturePath("rfa/flat-archive-1.1.rfa")).headerKind(),
              rfa::HeaderKind::FlatArchive);
    // The fixture without the block has no pack id, so packId() tests false.
    EXPECT_FALSE(rfa::ArchiveReader(testsupport::fixturePath("rfa/plain-no-block.rfa")).packId());
}

TEST(RfaExtract, mergesIntoExistingFoldersAndFilesWhateverTheirCase)
{
    TempDir dir;
    writeFile(dir / "src/Init.con", "new");
    writeFile(dir / "src/Sub/b.con", "b");
    rfa::packFolder(dir / "src", "bf1942/levels/Berlin", dir / "a.rfa");
    // The existing tree uses different case; extraction must reuse its names, overwrite init.CON
    // with "new" and add Sub under berlin.
    writeFile(dir / "out/BF1942/Levels/berlin/init.CON", "old");

    rfa::extractArchive(dir / "a.rfa", dir / "out");
    EXPECT_EQ(filesBelow(dir / "out"),
              (std::map<std::string, std::string>{{"BF1942/Levels/berlin/init.CON", "new"},
                                                  {"BF1942/Levels/berlin/Sub/b.con", "b"}}));
}

TEST(RfaExtract, extractsOneEntryByIndex)
{
    TempDir dir;
    writeFile(dir / "src/a.con", "a");
    writeFile(dir / "src/b.con", "b");
    rfa::packFolder(dir / "src", "x", dir / "a.rfa");
    fs::create_directory(dir / "out");
    rfa::extractArchive(dir / "a.rfa", dir / "out", only(1));
    EXPECT_EQ(filesBelow(dir / "out"), (std::map<std::string, std::string>{{"x/b.con", "b"}}));
    // With two entries, index 2 is out of range and must raise StepError.
    EXPECT_THROW(rfa::extractArchive(dir / "a.rfa", dir / "out", only(2)), StepError);
}

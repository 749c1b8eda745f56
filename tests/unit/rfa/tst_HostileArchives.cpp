/*
 * Checks that archives with broken, oversized or dangerous contents are refused with a message,
 * both through rfa::extractArchive and through the rfaunpack tool, and that a refused run leaves
 * no trace. Helpers build archives byte by byte: u32 writes little-endian words, literals and
 * segments build compressed entry data, and archive or withTable wrap it in a header and a table.
 * hostileCases pairs each archive with a fragment its refusal message must contain. The remaining
 * tests cover links in the target, size and free-space limits, duplicate names, files the system
 * can run, rollback after a failure and long names.
 */
#include "lines/StepError.h"
#include "rfa/Extract.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace tarvelon;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Encodes v as four little-endian bytes, so u32(0x01020304) gives the bytes 04 03 02 01.
std::string u32(std::uint32_t v)
{
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// These fixed bytes close every stream that literals builds, and also the hand-made stream in the
// "match before the start" case.
const std::string end = std::string("\x11\x00\x00", 3);

// An LZO1X stream of literals only.
std::string literals(std::string_view data)
{
    // The stream is a length byte derived from the size, then the data, then end. So
    // literals("abcd") is 1 + 4 + 3 = 8 bytes.
    return char(17 + data.size()) + std::string(data) + end;
}

// Describes one table entry. Leaving csize or dataOffset at -1 gives a consistent entry, and
// setting either one lets a case lie about where the data is or how long it is.
struct Raw {
    std::string name;
    std::string data;  // the bytes at dataOffset
    std::uint32_t ucsize;
    std::int64_t csize = -1;       // data.size() unless set
    std::int64_t dataOffset = -1;  // where the data lands unless set
};

// Builds an uncompressed entry whose stated size equals its data length.
Raw stored(std::string name, std::string data)
{
    const auto size = std::uint32_t(data.size());
    return {std::move(name), std::move(data), size};
}

// Builds segmented entry data: a count, then one row per part (stream length, stated decoded size,
// offset into the body), then the concatenated streams. For example, segments({{literals("abcd"),
// 4}}) is 4 + 12 + 8 = 24 bytes.
std::string segments(std::initializer_list<std::pair<std::string, std::uint32_t>> parts)
{
    std::string table = u32(std::uint32_t(parts.size())), body;
    for (const auto& [stream, size] : parts) {
        table += u32(std::uint32_t(stream.size())) + u32(size) + u32(std::uint32_t(body.size()));
        body += stream;
    }
    return table + body;
}

// A plain header without the block (the data follows at 8), then the table.
std::string archive(std::uint32_t flag, const std::vector<Raw>& entries)
{
    // The table starts with the entry count. Each row holds the name length, the name, csize,
    // ucsize, the offset and three zero words.
    std::string data, table = u32(std::uint32_t(entries.size()));
    for (const Raw& e : entries) {
        // By default each entry's data lands right after the previous entry's, counted from byte 8
        // where the data begins.
        const auto offset = e.dataOffset >= 0 ? std::uint32_t(e.dataOffset) : std::uint32_t(8 + data.size());
        table += u32(std::uint32_t(e.name.size())) + e.name
            + u32(e.csize >= 0 ? std::uint32_t(e.csize) : std::uint32_t(e.data.size())) + u32(e.ucsize) + u32(offset)
            + u32(0) + u32(0) + u32(0);
        data += e.data;
    }
    // The first word is the table offset (8 plus all the data), the second is flag (1 in the
    // segmented cases), and the file ends with a zero word after the table.
    return u32(std::uint32_t(8 + data.size())) + u32(flag) + data + table + u32(0);
}

std::string withTable(std::uint32_t tableOffset, std::string rest)
{
    // Writes a header whose table offset is chosen freely, with rest placed at byte 8. This
    // reaches malformed tables that archive cannot produce.
    return u32(tableOffset) + u32(0) + rest;
}

// Holds every file and folder below root as a relative path with forward slashes, so an empty set
// means the target was left empty.
std::set<std::string> listing(const fs::path& root)
{
    std::set<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        out.insert(fs::relative(entry.path(), root).generic_string());
    return out;
}

// Each case pairs a reason, which becomes the trace label, with the archive bytes and a fragment
// that the refusal must contain.
struct Case {
    const char* why;
    std::string bytes;
    const char* message;
    bool goodEntryFirst = false;  // written before the bad one, and taken away again
};

std::vector<Case> hostileCases()
{
    const Raw first = stored("first.txt", "first");
    std::vector<Case> cases = {
        {"shorter than a header", "abc", "too short for an archive"},
        {"flat header cut short", "Refractor2 FlatArchive 1.1  \x20", "too short for an archive"},
        {"table past the end", withTable(1000, u32(0)), "lies outside the file"},
        {"table inside the header", withTable(4, u32(0)), "lies outside the file"},
        {"absurd entry count", withTable(8, u32(0x7FFFFFFF) + std::string(40, '\0')), "claims 2147483647 entries"},
        {"name runs past the end", withTable(8, u32(1) + u32(1000) + std::string(30, 'a')),
         "runs past the end of the file"},
        {"entry cut off",
         withTable(8, u32(2) + u32(1) + "a" + std::string(24, '\0') + u32(5) + "bbbbb" + std::string(20, '\0')),
         "runs past the end of the file"},
        {"data past the end", archive(0, {{"a.txt", "abc", 3, 300}}), "past the end of the file"},
        {"data offset wraps around", archive(0, {{"a.txt", "abc", 0x20, 0x20, 0xFFFFFFF0}}),
         "past the end of the file"},
        {"segment table larger than the data", archive(1, {{"a.txt", u32(1000) + std::string(12, '\0'), 20}}),
         "segment table of 1000 segments"},
        {"segments longer than the entry", archive(1, {{"a.txt", segments({{literals("abcd"), 4}}), 4, 30}}),
         "its segments take"},
        {"segments shorter than stated", archive(1, {{"a.txt", segments({{literals("abcd"), 4}}), 5}}),
         "its segments hold 4 bytes, but the entry states 5"},
        {"segment larger than any stream", archive(1, {{"a.txt", segments({{std::string(100, 'x'), 4}}), 4}}),
         "more than any LZO1X stream"},
        {"segment of 16 MiB (real ones hold 32 KiB)",
         archive(1, {{"a.txt", segments({{literals("abcd"), 16u << 20}}), 16u << 20}}), "claims 16777216 bytes"},
        {"segment of absurd size", archive(1, {{"a.txt", segments({{literals("abcd"), 0x7FFFFFFF}}), 0x7FFFFFFF}}),
         "claims 2147483647 bytes"},
        {"stream of garbage", archive(1, {first, {"bad.txt", segments({{std::string(10, '\xFF'), 20}}), 20}}),
         "does not decode", true},
        {"stream decodes short", archive(1, {first, {"bad.txt", segments({{literals("0123456789"), 12}}), 12}}),
         "fewer bytes than stated", true},
        {"stream decodes long", archive(1, {first, {"bad.txt", segments({{literals("0123456789ab"), 10}}), 10}}),
         "more bytes than stated", true},
        {"bytes after the stream", archive(1, {first, {"bad.txt", segments({{literals("01234567") + "X", 8}}), 8}}),
         "bytes follow the end", true},
        {"match before the start",
         archive(1,
                 {first,
                  {"bad.txt",
                   segments({{"\x15"
                              "abcd\x26\xFC\x01"
                                  + end,
                              12}}),
                   12}}),
         "refers back before its start", true},
        {"file where a folder is needed", archive(0, {stored("a/b", "x"), stored("a/b/c", "y")}),
         "needs a folder of that name"},
    };
    // Each pair is an entry name and the message fragment its refusal must contain. Every name is
    // stored after the valid entry first, so refusing it also requires taking first.txt away
    // again.
    const std::pair<const char*, const char*> names[] = {
        {"../evil.txt", "climbs out"},
        {"a/../../evil.txt", "climbs out"},
        {"a\\..\\..\\evil.txt", "climbs out"},
        {"/evil.txt", "absolute path"},
        {"\\evil.txt", "absolute path"},
        {"//server/share/evil.txt", "absolute path"},
        {"C:evil.txt", "drive letter"},
        {"c:\\evil.txt", "drive letter"},
        {"a/b:stream", "colon"},
        {"a/./evil.txt", "\".\" path component"},
        {"a//evil.txt", "empty path component"},
        {"a/", "empty path component"},
        {"", "name is empty"},
        {"CON", "device name"},
        {"levels/nul.txt", "device name"},
        {"Lpt1.con", "device name"},
        {"com9.raw", "device name"},
        {"aux .txt", "device name"},
        {"CONOUT$", "device name"},
        {"a\x01"
         "b.txt",
         "control character"},
        {"dir/evil.txt ", "ends in a dot or a blank"},
        {"dir/evil.", "ends in a dot or a blank"},
        {"rfaPack.exe", "program file"},
        {"bf1942/levels/X/run.BAT", "program file"},
        {"bf1942/levels/X/helper.dll", "program file"},
        {"imageformats/libX.so", "program file or library"},
        {"bf1942/levels/X/libz.SO.1.2.13", "program file or library"},
        {"plugins/x.dylib", "program file or library"},
    };
    // Each name is wrapped in the same two-entry, unsegmented archive.
    for (const auto& [name, message] : names)
        cases.push_back({name, archive(0, {first, stored(name, "evil")}), message});
    // The name is built with an explicit length of 3, because a string literal would end at the
    // NUL and give only "a".
    cases.push_back(
        {"NUL in a name", archive(0, {first, stored(std::string("a\0b", 3), "evil")}), "control character"});
    return cases;
}

}  // namespace

// The library call and the command-line tool both see each case in a fresh directory, and both
// must leave the target empty.
TEST(HostileArchives, areRefusedWithAMessageAndNothingOutsideTheTarget)
{
    for (const Case& c : hostileCases()) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        writeFile(dir / "case.rfa", c.bytes);
        fs::create_directory(dir / "target");
        const std::set<std::string> expected;

        // errorOf presumably yields the text of the refusal. The text must also name the archive
        // file, not only the problem.
        const std::string refusal
            = testsupport::errorOf([&] { rfa::extractArchive(dir / "case.rfa", dir / "target"); });
        EXPECT_NE(refusal.find(c.message), std::string::npos) << refusal;
        EXPECT_NE(refusal.find("case.rfa"), std::string::npos) << refusal;
        EXPECT_EQ(listing(dir / "target"), expected);

        // The tool says so too, with a non-zero exit status.
        fs::remove_all(dir / "target");
        // The target is recreated, so the tool starts from the same empty state the library call
        // had.
        fs::create_directory(dir / "target");
        // The tool runs inside the case directory with relative paths, and all of its output goes
        // to out.txt for the message check.
        const std::string command
            = "cd '" + dir.path().string() + "' && '" TARVELON_BUILD_ROOT "/rfaunpack' case.rfa target > out.txt 2>&1";
        const int status = std::system(command.c_str());
        // Exactly exit status 1 is required. A crash or signal fails the WIFEXITED part.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_NE(readFile(dir / "out.txt").find(c.message), std::string::npos) << readFile(dir / "out.txt");
        EXPECT_EQ(listing(dir / "target"), expected);
        // The directory should hold only case.rfa, target and out.txt, so any fourth entry means
        // something was written next to the target.
        EXPECT_EQ(listing(dir.path()).size(), 3 + expected.size()) << "something landed beside the target";
    }
}

// Both halves expect a refusal even though the entry's spelling differs in case from the link it
// would pass through.
TEST(HostileArchives, nothingIsWrittenThroughALinkInTheTarget)
{
    TempDir dir;
    fs::create_directories(dir / "target");
    fs::create_directories(dir / "elsewhere");
    // target/levels is a link to elsewhere, so writing Levels/x.txt through it would land outside
    // the target.
    fs::create_directory_symlink(dir / "elsewhere", dir / "target/levels");
    writeFile(dir / "a.rfa", archive(0, {stored("Levels/x.txt", "x")}));
    EXPECT_THROW(rfa::extractArchive(dir / "a.rfa", dir / "target"), StepError);
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));

    // The second half covers a link to a file that does not exist yet, rather than a link to a
    // folder.
    fs::create_symlink(dir / "elsewhere/y.txt", dir / "target/y.txt");
    writeFile(dir / "b.rfa", archive(0, {stored("Y.txt", "y")}));
    EXPECT_THROW(rfa::extractArchive(dir / "b.rfa", dir / "target"), StepError);
    EXPECT_FALSE(fs::exists(dir / "elsewhere/y.txt"));
}

// Ten entries all point at byte 8 with csize and ucsize 1000, and only the first carries the
// bytes. The archive holds about 1000 bytes of data but claims 10 x 1000 = 10000 bytes of output,
// twice the 5000 limit.
TEST(HostileArchives, entriesThatAddUpBeyondTheLimitAreRefusedBeforeWriting)
{
    // Many entries sharing one block: small archive, huge output.
    TempDir dir;
    std::vector<Raw> entries;
    for (int i = 0; i < 10; ++i)
        entries.push_back({"f" + std::to_string(i), i == 0 ? std::string(1000, 'x') : std::string(), 1000, 1000, 8});
    writeFile(dir / "a.rfa", archive(0, entries));
    fs::create_directory(dir / "target");
    rfa::ExtractOptions options;
    options.limits.maxTotalSize = 5000;
    EXPECT_THROW(rfa::extractArchive(dir / "a.rfa", dir / "target", options), StepError);
    EXPECT_TRUE(fs::is_empty(dir / "target"));
}

// "Dir/A.txt" and "dir\a.TXT" count as one name once backslashes become slashes and case is
// ignored. The folder keeps the first spelling and the file gets the later content.
TEST(HostileArchives, duplicateNamesWarnAndTheLaterEntryWins)
{
    TempDir dir;
    writeFile(dir / "a.rfa", archive(0, {stored("Dir/A.txt", "first"), stored("dir\\a.TXT", "second")}));
    fs::create_directory(dir / "target");
    const auto result = rfa::extractArchive(dir / "a.rfa", dir / "target");
    EXPECT_EQ(listing(dir / "target"), (std::set<std::string>{"Dir", "Dir/A.txt"}));
    EXPECT_EQ(readFile(dir / "target/Dir/A.txt"), "second");
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_NE(result.warnings[0].find("later one wins"), std::string::npos);
}

// The existing file has owner execute permission, and the entry RFAPACK matches it ignoring case.
// The refusal quotes the spelling on disk.
TEST(HostileArchives, aFileTheSystemCanRunIsNeverReplaced)
{
    TempDir dir;
    writeFile(dir / "target/rfaPack", "the packing tool");
    fs::permissions(dir / "target/rfaPack", fs::perms::owner_all);
    writeFile(dir / "a.rfa", archive(0, {stored("new.txt", "new"), stored("RFAPACK", "#!/bin/sh\n")}));
    const std::string refusal = testsupport::errorOf([&] { rfa::extractArchive(dir / "a.rfa", dir / "target"); });
    EXPECT_NE(refusal.find("rfaPack\": it is a file the system can run"), std::string::npos) << refusal;
    EXPECT_EQ(readFile(dir / "target/rfaPack"), "the packing tool");
    // new.txt comes before RFAPACK in the table, yet it must not stay behind.
    EXPECT_EQ(listing(dir / "target"), (std::set<std::string>{"rfaPack"})) << "written before the refusal";

    // Without the permission it is a level's file like any other.
    fs::permissions(dir / "target/rfaPack", fs::perms::owner_read | fs::perms::owner_write);
    rfa::extractArchive(dir / "a.rfa", dir / "target");
    EXPECT_EQ(readFile(dir / "target/rfaPack"), "#!/bin/sh\n");
}

// The first three entries decode, the fourth is garbage. After the refusal new.txt and the whole
// fresh tree are gone, while old.txt and the replaced file stay.
TEST(HostileArchives, aFailedRunTakesAwayWhatItCreatedAndOnlyThat)
{
    TempDir dir;
    writeFile(dir / "target/keep/old.txt", "old");
    writeFile(dir / "target/keep/replaced.txt", "before");
    writeFile(dir / "a.rfa",
              archive(1,
                      {{"keep/new.txt", segments({{literals("new"), 3}}), 3},
                       {"keep/replaced.txt", segments({{literals("after"), 5}}), 5},
                       {"fresh/deep/a.txt", segments({{literals("abc"), 3}}), 3},
                       {"fresh/bad.txt", segments({{std::string(10, '\xFF'), 20}}), 20}}));
    EXPECT_THROW(rfa::extractArchive(dir / "a.rfa", dir / "target"), StepError);
    // A replaced file cannot be had back; it holds the archive's complete version.
    EXPECT_EQ(listing(dir / "target"), (std::set<std::string>{"keep", "keep/old.txt", "keep/replaced.txt"}));
    EXPECT_EQ(readFile(dir / "target/keep/replaced.txt"), "after");
}

// With 4 MiB per entry and count set 256 above what fits, the claimed output exceeds the free
// space by at least 1 GiB. Lifting maxTotalSize to the largest value makes the free-space check
// the one that refuses.
TEST(HostileArchives, moreThanTheDriveHoldsIsRefusedBeforeWriting)
{
    // Entries sharing one block, together more than the drive has free.
    TempDir dir;
    fs::create_directory(dir / "target");
    constexpr std::uint32_t block = 4u << 20;
    const std::uint64_t count = fs::space(dir.path()).available / block + 256;
    std::vector<Raw> entries;
    for (std::uint64_t i = 0; i < count; ++i)
        entries.push_back({"f" + std::to_string(i), i == 0 ? std::string(block, 'x') : std::string(), block, block, 8});
    writeFile(dir / "a.rfa", archive(0, entries));
    rfa::ExtractOptions options;
    options.limits.maxTotalSize = ~std::uint64_t(0);
    const std::string refusal
        = testsupport::errorOf([&] { rfa::extractArchive(dir / "a.rfa", dir / "target", options); });
    EXPECT_NE(refusal.find("bytes free"), std::string::npos) << refusal;
    EXPECT_TRUE(fs::is_empty(dir / "target"));
}

// The last name components are 240, 250 and 255 characters long. Each uses a different letter ('a'
// + length % 26 gives g, q and v), so the names never collide.
TEST(HostileArchives, namesAsLongAsTheFileSystemTakesUnpack)
{
    TempDir dir;
    std::vector<Raw> entries;
    for (const std::size_t length : {240u, 250u, 255u})
        entries.push_back(stored("bf1942/levels/X/" + std::string(length, char('a' + length % 26)), "long"));
    writeFile(dir / "a.rfa", archive(0, entries));
    fs::create_directory(dir / "target");
    EXPECT_EQ(rfa::extractArchive(dir / "a.rfa", dir / "target").files, 3u);
    EXPECT_EQ(readFile(dir / "target/bf1942/levels/X" / std::string(255, char('a' + 255 % 26))), "long");
}

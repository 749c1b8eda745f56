/*
 * Builds a case-insensitive index of a level's files from a folder on disk, an archive or an
 * in-memory map, and reads bytes from whichever source holds a name. Each source is a Layer that
 * maps a lowercased, slash-normalised key to an Item. The Item records the file's spelling, its
 * size and where its bytes come from: a host path, an archive entry index or a stored string. A
 * LevelSource keeps an ordered list of layers, and find walks them front to back, so the first
 * layer that holds a key shadows the later ones; addBelow relies on this by appending. read checks
 * the requested span against the caller's limit before fetching anything, then branches on the
 * layer's kind.
 */
#include "picture/LevelSource.h"

#include "lines/LineList.h"
#include "lines/StepError.h"
#include "lines/Text.h"
#include "rfa/ArchiveReader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace tarvelon::picture {

namespace fs = std::filesystem;

namespace {

// "bf1942/levels/NAME/rest" -> "rest", letter case ignored; other names stay whole.
std::string insideLevel(const std::string& name)
{
    // The name must be longer than the prefix, so a bare prefix stays whole, and the level folder
    // after it is skipped up to its slash. E.g. "BF1942/Levels/Wake/init.con" gives "init.con",
    // while a name with no slash after the level folder stays whole.
    constexpr std::string_view levels = "bf1942/levels/";
    if (name.size() <= levels.size() || !lines::equalsIgnoringCase(std::string_view(name).substr(0, levels.size()), levels))
        return name;
    const std::size_t slash = name.find('/', levels.size());
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string key(std::string_view relative)
{
    // Every layer and find share this key: backslashes become slashes, leading slashes go, then
    // ASCII letters are lowered, so "\Ai\Ai.con" and "ai/ai.con" meet.
    return lines::lowerAscii(LevelSource::normalised(relative));
}

// read raises this when a span exceeds its limit; the archive path also raises it with the bytes
// decoded so far when an entry grows past its listed size.
[[noreturn]] void tooLarge(const std::string& name, std::uint64_t size, std::uint64_t limit)
{
    throw StepError("File \"" + name + "\" is too large to read here: " + lines::formatInt(std::int64_t(size))
                    + " bytes, at most " + lines::formatInt(std::int64_t(limit)) + ".");
}

}  // namespace

// Only the Item fields that match kind are set: host for Folder, entry for Archive, bytes for
// Memory. size is the listed size, and read bounds every request by it.
struct LevelSource::Layer {
    struct Item {
        std::string spelled;
        std::uint64_t size = 0;
        fs::path host;             // a folder's file
        std::size_t entry = 0;     // an archive's entry
        std::string bytes;         // in memory
    };
    // Memory is the default, and fromMemory relies on it by never setting kind.
    enum class Kind { Folder, Archive, Memory } kind = Kind::Memory;
    std::map<std::string, Item> items;  // by key()
    // Set only for Archive layers; read streams entries through it by index.
    std::shared_ptr<rfa::ArchiveReader> archive;
};

// Points into the layer storage owned by m_layers, so read can pick its path from layer->kind
// within a single call.
struct LevelSource::Found {
    const Layer* layer;
    const Layer::Item* item;
};

// These are defined here, where Layer is complete, because destroying a unique_ptr<Layer> needs
// the full type.
LevelSource::LevelSource() = default;
LevelSource::~LevelSource() = default;
LevelSource::LevelSource(LevelSource&&) noexcept = default;
LevelSource& LevelSource::operator=(LevelSource&&) noexcept = default;

// Only separators and leading slashes change; letter case, "." and doubled slashes stay. E.g.
// "//Textures\a.dds" gives "Textures/a.dds", and "///" gives "".
std::string LevelSource::normalised(std::string_view relative)
{
    std::string path(relative);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    const std::size_t first = path.find_first_not_of('/');
    return first == std::string::npos ? std::string() : path.substr(first);
}

LevelSource LevelSource::fromFolder(const std::string& folder)
{
    auto layer = std::make_unique<Layer>();
    layer->kind = Layer::Kind::Folder;
    const fs::path root(folder);
    std::error_code ec;
    // The error_code overloads keep filesystem failures from throwing their own exceptions; each
    // failure becomes a StepError or a skipped entry.
    if (!fs::is_directory(root, ec))
        throw StepError("I/O error: cannot open folder \"" + folder + "\".");
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    if (ec)
        throw StepError("I/O error: cannot open folder \"" + folder + "\".");
    // An error while advancing ends the listing and keeps the files gathered so far, rather than
    // failing the whole folder.
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        // Links are left out, followed or not: the level may only show its own files.
        const fs::file_status status = it->symlink_status(ec);
        // symlink_status describes the link itself, so a link to a regular file fails
        // is_regular_file here.
        if (ec || !fs::is_regular_file(status))
            continue;
        // generic_string uses "/" on every host, matching the spelling normalised gives to archive
        // and memory names.
        std::string relative = it->path().lexically_relative(root).generic_string();
        const std::uint64_t size = it->file_size(ec);
        if (ec || relative.empty())
            continue;
        std::string k = key(relative);
        // Host names that differ only in letter case share a key; the one visited later replaces
        // the earlier.
        layer->items[std::move(k)] = Layer::Item{std::move(relative), size, it->path(), 0, {}};
    }
    LevelSource source;
    source.m_layers.push_back(std::move(layer));
    return source;
}

LevelSource LevelSource::fromArchive(const std::string& archive)
{
    auto layer = std::make_unique<Layer>();
    layer->kind = Layer::Kind::Archive;
    // The reader stays in the layer so read can decode entries later by their index.
    layer->archive = std::make_shared<rfa::ArchiveReader>(fs::path(archive));
    const auto& entries = layer->archive->entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Backslashes are normalised before the prefix test, so entry names written with "\" are
        // stripped the same way.
        std::string relative = insideLevel(normalised(entries[i].name));
        // A name that ends right after the level folder's slash strips to "" and is dropped.
        if (relative.empty())
            continue;
        // The later of two same-named entries wins, as when the archive is unpacked.
        std::string k = key(relative);
        // ucsize is the entry's decoded size; read later holds decoding to it.
        layer->items[std::move(k)] = Layer::Item{std::move(relative), entries[i].ucsize, {}, i, {}};
    }
    LevelSource source;
    source.m_layers.push_back(std::move(layer));
    return source;
}

// A directory is read as a folder and an ".rfa" file as an archive; any other file stands for its
// containing folder. A bare file name has an empty parent, so "." is listed instead.
LevelSource LevelSource::open(const std::string& path)
{
    std::error_code ec;
    if (fs::is_directory(fs::path(path), ec))
        return fromFolder(path);
    // This also rejects paths that do not exist, because is_regular_file is false for them.
    if (!fs::is_regular_file(fs::path(path), ec))
        throw StepError("Cannot open file \"" + path + "\".");
    if (lines::endsWithIgnoringCase(path, ".rfa"))
        return fromArchive(path);
    const std::string folder = fs::path(path).parent_path().string();
    return fromFolder(folder.empty() ? "." : folder);
}

// Names that normalise to "" are dropped, and names that are equal apart from case collapse into
// one, the later in the map's order winning.
LevelSource LevelSource::fromMemory(const std::map<std::string, std::string>& files)
{
    auto layer = std::make_unique<Layer>();
    for (const auto& [relative, bytes] : files) {
        std::string spelled = normalised(relative);
        if (!spelled.empty())
            layer->items[key(spelled)] = Layer::Item{spelled, bytes.size(), {}, 0, bytes};
    }
    LevelSource source;
    source.m_layers.push_back(std::move(layer));
    return source;
}

// Appending puts other's layers after this one's, so find reaches them only for keys that no
// earlier layer holds.
void LevelSource::addBelow(LevelSource other)
{
    for (auto& layer : other.m_layers)
        m_layers.push_back(std::move(layer));
}

// Also true for a source with no layers, such as a default-constructed one.
bool LevelSource::empty() const
{
    for (const auto& layer : m_layers)
        if (!layer->items.empty())
            return false;
    return true;
}

// The first layer that has the key answers; later layers are never consulted for that name.
std::optional<LevelSource::Found> LevelSource::find(std::string_view relative) const
{
    const std::string k = key(relative);
    for (const auto& layer : m_layers)
        if (const auto it = layer->items.find(k); it != layer->items.end())
            return Found{layer.get(), &it->second};
    return std::nullopt;
}

// An empty result means not found, which contains relies on.
std::string LevelSource::spelled(std::string_view relative) const
{
    const auto found = find(relative);
    return found ? found->item->spelled : std::string();
}

std::optional<std::uint64_t> LevelSource::size(std::string_view relative) const
{
    const auto found = find(relative);
    return found ? std::optional<std::uint64_t>(found->item->size) : std::nullopt;
}

// Walks the layers from the last to the first, so earlier layers overwrite the spelling of a
// shared key and the winner matches find's. The map keeps one entry per key, in key order.
std::vector<std::string> LevelSource::files() const
{
    std::map<std::string, std::string> all;
    for (auto layer = m_layers.rbegin(); layer != m_layers.rend(); ++layer)
        for (const auto& [k, item] : (*layer)->items)
            all[k] = item.spelled;
    std::vector<std::string> result;
    result.reserve(all.size());
    for (auto& [k, spelled] : all)
        result.push_back(std::move(spelled));
    return result;
}

std::optional<std::string> LevelSource::read(std::string_view relative, std::uint64_t limit, std::uint64_t offset,
                                             std::uint64_t length) const
{
    const auto found = find(relative);
    if (!found)
        return std::nullopt;
    const Layer::Item& item = *found->item;
    // An offset past the end clamps to the size and gives an empty read; e.g. size 100, offset 90,
    // length 50 gives from 90 and wanted 10. The limit is checked on wanted, not on the whole
    // file.
    const std::uint64_t from = std::min(offset, item.size);
    const std::uint64_t wanted = std::min(item.size - from, length);
    if (wanted > limit)
        tooLarge(item.spelled, item.size, limit);
    switch (found->layer->kind) {
    case Layer::Kind::Memory:
        return item.bytes.substr(std::size_t(from), std::size_t(wanted));
    case Layer::Kind::Archive: {
        // A stream cannot be entered in the middle: what lies outside is decoded and dropped.
        std::string bytes;
        bytes.reserve(std::size_t(wanted));
        std::uint64_t seen = 0;
        // Chunks arrive in order, and each is clipped to [from, from + wanted). E.g. with from
        // 4000 and wanted 200, a first chunk of 4096 bytes adds its bytes 4000..4095 and the next
        // chunk adds the remaining 104.
        found->layer->archive->read(item.entry, [&](const std::uint8_t* data, std::size_t size) {
            const std::uint64_t start = seen;
            seen += size;
            // A stream that decodes to more bytes than its listed size raises rather than
            // returning a partial result.
            if (seen > item.size)
                tooLarge(item.spelled, seen, item.size);
            const std::uint64_t first = std::max(start, from), last = std::min(seen, from + wanted);
            if (first < last)
                bytes.append(reinterpret_cast<const char*>(data + (first - start)), std::size_t(last - first));
        });
        return bytes;
    }
    case Layer::Kind::Folder: {
        // The size seen when listing bounds the read, should the file have grown since.
        std::ifstream in(item.host, std::ios::binary);
        std::string bytes(std::size_t(wanted), '\0');
        // A short read fails the stream, so a file that shrank after listing raises instead of
        // returning trailing zeros.
        if (!in || !in.seekg(std::streamoff(from)) || !in.read(bytes.data(), std::streamsize(bytes.size())))
            throw StepError("Cannot open file \"" + item.host.string() + "\".");
        return bytes;
    }
    }
    // Reached only if kind holds a value outside the enum.
    return std::nullopt;
}

}  // namespace tarvelon::picture

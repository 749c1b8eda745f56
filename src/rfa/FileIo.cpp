/*
 * Wraps C stdio handles for binary reading and writing at 64-bit offsets, throwing StepError with
 * the file's display name on any failure. InputFile tracks its own position so that readAt seeks
 * only when asked for an offset other than where the last read stopped. OutputFile creates its
 * file only if absent ("wbx") and counts bytes written to know its end. append copies through the
 * kernel first, reaching InputFile's handle as a friend, then buffers whatever is left. Errors
 * from the final flush surface only through close(), not the destructor.
 */
#include "rfa/FileIo.h"

#include "lines/StepError.h"
#include "platform/CopyRange.h"
#include "platform/FileStreams.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <system_error>
#include <vector>

namespace tarvelon::rfa::io {

namespace {

// 64 KiB stdio buffer, used for input files and for buffered output files.
constexpr std::size_t bufferSize = 1 << 16;

}  // namespace

std::string displayName(const std::filesystem::path& path)
{
    return path.string();
}

InputFile::InputFile(const std::filesystem::path& path) : m_name(displayName(path))
{
    // Tested before opening, since opening a pipe or a device could block.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw StepError("Cannot open file \"" + m_name + "\".");
    m_file = platform::openFile(path, "rb");
    const std::optional<std::uint64_t> size = m_file ? platform::openedFileSize(m_file) : std::nullopt;
    if (!size) {
        if (m_file)
            std::fclose(m_file);  // no destructor runs for a constructor that throws
        throw StepError("Cannot open file \"" + m_name + "\".");
    }
    m_size = *size;
    std::setvbuf(m_file, nullptr, _IOFBF, bufferSize);
}

InputFile::~InputFile()
{
    if (m_file)
        std::fclose(m_file);
}

void InputFile::readAt(std::uint64_t offset, void* out, std::size_t size)
{
    // m_position moves with every readSome, so back-to-back sequential reads never seek.
    if (offset != m_position) {
        if (!platform::seekFile(m_file, offset))
            throw StepError("Cannot read file \"" + m_name + "\".");
        m_position = offset;
    }
    if (readSome(out, size) != size)
        throw StepError("Cannot read file \"" + m_name + "\": it ends early or changed while being read.");
}

bool InputFile::endsAt(std::uint64_t offset)
{
    if (!platform::seekFile(m_file, offset))
        throw StepError("Cannot read file \"" + m_name + "\".");
    m_position = offset;
    char extra;
    // Reading one byte rather than comparing sizes also catches a file that grew after m_size was
    // taken.
    return readSome(&extra, 1) == 0;
}

std::size_t InputFile::readSome(void* out, std::size_t size)
{
    const std::size_t got = std::fread(out, 1, size, m_file);
    m_position += got;
    // A short count without a stream error is the end of the file; readAt turns it into a failure,
    // endsAt treats it as the answer.
    if (got < size && std::ferror(m_file))
        throw StepError("Cannot read file \"" + m_name + "\".");
    return got;
}

OutputFile::OutputFile(const std::filesystem::path& path, bool buffered, const std::string& name)
    : m_file(platform::openFile(path, "wbx")), m_name(name.empty() ? displayName(path) : name)
{
    if (!m_file)
        throw StepError("Cannot create file \"" + m_name + "\".");
    std::setvbuf(m_file, nullptr, buffered ? _IOFBF : _IONBF, buffered ? bufferSize : 0);
}

OutputFile::~OutputFile()
{
    if (m_file)
        std::fclose(m_file);
}

void OutputFile::write(const void* data, std::size_t size)
{
    if (size && std::fwrite(data, 1, size, m_file) != size)
        throw StepError("Cannot write file \"" + m_name + "\".");
    m_position += size;
}

void OutputFile::writeAt(std::uint64_t offset, const void* data, std::size_t size)
{
    // m_position is left as it is, so writeAt only overwrites bytes already written; the seek back
    // to end lets the next write() keep appending.
    const std::uint64_t end = m_position;
    if (!platform::seekFile(m_file, offset) || std::fwrite(data, 1, size, m_file) != size
        || !platform::seekFile(m_file, end))
        throw StepError("Cannot write file \"" + m_name + "\".");
}

void OutputFile::append(InputFile& in, std::uint64_t offset, std::uint64_t size)
{
    // copyFileRange may copy fewer bytes than asked, possibly none; the buffered loop below copies
    // the rest. If it copies all, the buffer is empty and the loop does not run.
    const std::uint64_t copied = platform::copyFileRange(in.m_file, offset, m_file, size);
    m_position += copied;
    // At most 1 MiB: for 3 MiB left, three 1 MiB rounds; for 10 bytes left, one 10-byte round.
    std::vector<char> buffer(std::size_t(std::min<std::uint64_t>(size - copied, 1 << 20)));
    for (std::uint64_t done = copied; done < size;) {
        const std::size_t take = std::size_t(std::min<std::uint64_t>(buffer.size(), size - done));
        in.readAt(offset + done, buffer.data(), take);
        write(buffer.data(), take);
        done += take;
    }
}

void OutputFile::close()
{
    // m_file is cleared before fclose so the destructor cannot close the handle a second time,
    // even when this throws.
    std::FILE* file = m_file;
    m_file = nullptr;
    if (file && std::fclose(file) != 0)
        throw StepError("Cannot write file \"" + m_name + "\".");
}

}  // namespace tarvelon::rfa::io

#pragma once
// The baselines' byte movers: plain system calls, each result checked, so that a baseline moves the
// same bytes as the user's work, the cheapest honest way, and nothing else.
#include "data/FileIO.h"
#include "sdcard/ConversionRun.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

namespace kx4::bench {

// The baseline's file beside `file` of the user's work: "Copy of " and its name.
std::filesystem::path BaselineCopy(const std::filesystem::path& file);

// Opens `file` for writing, emptied (created when absent), as cp opens its target.
UniqueFd OpenEmptied(const std::filesystem::path& file);

// Reads `file` whole into `buffer` (grown as needed); its size in bytes.
std::size_t ReadAll(const std::filesystem::path& file, std::vector<std::uint8_t>& buffer);

// Makes `file` as a safe write does: `write` fills a new file beside it, which is flushed when
// `flush`, then renamed into place, and then its folder flushed when `flush`.
void WriteNewFile(const std::filesystem::path& file, bool flush, const std::function<void(int fd)>& write);
// The same with `bytes` held in memory.
void WriteNewFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, bool flush);

// Makes `target` another name of `existing`: a link made beside it and renamed into place.
void LinkNewFile(const std::filesystem::path& existing, const std::filesystem::path& target);

// Every byte of `from` written from the start of `to`, as cp copies (copy_file_range).
void CopyAsCp(const std::filesystem::path& from, int to);

// One picture of a conversion run as bytes: `source` read whole, its first `bytes` bytes written at
// `offset` of the card image, where the engine writes the packed picture.
struct SlotMove {
    std::filesystem::path source;
    std::uint32_t offset = 0;
    std::uint32_t bytes = 0;
};

// The moves of the rows a run writes, as the engine would find them.
std::vector<SlotMove> SlotMoves(const modOrvel& m, const Paths& paths, const CompileOptions& opt);

// The moves into `image`.
void MoveSlots(const std::vector<SlotMove>& moves, int image, std::vector<std::uint8_t>& buffer);

// `bytes` held in memory written at `offset` of `image`, as a sink writes a picture.
void WriteImageBytes(int image, std::span<const std::uint8_t> bytes, std::uint64_t offset);

// The 32 configuration sectors and the device map sector of a configuration block at `base` of
// `image`, as the configuration writer writes them.
void MoveConfig(int image, std::uint32_t base, std::vector<std::uint8_t>& buffer);

void Flush(int fd);

} // namespace kx4::bench

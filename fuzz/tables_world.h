// What the table readers' fuzz targets put in place of the platform and the
// pictures: files held in memory, a generator reset per input, and battle
// pictures for the kinds the generated game draws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The files the next reads find, by game path; every other path is missing.
void ClearFuzzFiles();
void SetFuzzFile(const std::string& gamePath, std::string_view content);

// RandomUpTo starts again from `seed`.
void SeedFuzzRandom(uint32_t seed);

// Kinds that have battle pictures: those the generated game draws (not
// 55-58 nor 63-69); each kind's picture has a size of its own.
bool FuzzKindHasPictures(int kind);

// `data` cut at every NUL byte into at most `parts` pieces (the last keeps
// any further NULs); missing pieces are empty.
std::vector<std::string_view> SplitAtNul(std::string_view data, size_t parts);

// Stops the target with a message when `condition` is false.
void Require(bool condition, const char* what);

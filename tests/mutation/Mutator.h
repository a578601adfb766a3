#pragma once

// Damages one file of a copy of the res tree, chosen and damaged the same way on every
// machine for a given seed (and tree): a number made NaN, infinite, huge, negative or zero; an
// element (or, outside XML, a line) dropped; the file cut short anywhere or by a few bytes;
// a stray byte put in after a tag (outside XML, at a line's start); a true or false
// written in other words (yes, 1, on, empty ...).
#include <cstdint>
#include <string>
#include <vector>

namespace Mutation
{

// A small generator of our own, so a seed means the same damage everywhere.
class Random
{
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    // 0 to count - 1; 0 for a count of 0.
    size_t Below(size_t count) { return count == 0 ? 0 : static_cast<size_t>(Next() % count); }

private:
    uint64_t state_;
};

struct Damage
{
    std::string file; // relative to the res folder
    std::string what; // how it was damaged, for the report
};

// The files below res, relative to it and sorted, the README left out.
std::vector<std::string> ListFiles(const std::string& resDir);

// What one file's bytes become under seed; the same text and seed give the same damage.
// binary says whether the file is a picture or a sound (those are only cut short). With a
// turn (from 1) the kind is not drawn: turns in a row take the kinds in turn, and the word
// damages the file's yes-or-no values in turn; the places are drawn all the same.
std::string DamageText(const std::string& text, bool binary, Random& random, std::string& what,
                       uint64_t turn = 0);

// Damages one file of the tree below resDir in place: the files are taken in turn (seed
// modulo their count), the damage is drawn from the seed. False with what failed in what.
bool DamageTree(const std::string& resDir, uint64_t seed, Damage& damage);

// Damages the file below resDir (a path relative to it) in place, as seed draws it: seeds
// 1 to 7 meet every kind of damage once (a kind the file has no place for is a cut).
bool DamageFile(const std::string& resDir, const std::string& file, uint64_t seed, Damage& damage);

} // namespace Mutation

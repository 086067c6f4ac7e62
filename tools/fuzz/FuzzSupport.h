#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What every fuzz target shares: a quiet engine whose content and writable
// folders are scratch folders of this process (removed at exit), so that
// inputs can be handed over as the files the engine reads.
namespace fuzz {

// Sets the engine up on the first call; later calls do nothing. Log lines
// go nowhere unless FUZZ_LOG is set in the environment.
void setUp();

// Writes the bytes as a file of the scratch content folder.
void writeContent(const std::string& name, const uint8_t* data, std::size_t size);
void writeContent(const std::string& name, const std::string& bytes);
// Copies a file of the build's content folder into the scratch one, so that
// an input may refer to a real picture.
void copyRealContent(const std::string& name);

const std::string& contentFolder();
// The build's content folder, for targets that play the game itself.
std::string realContentFolder();
const std::string& writableFolder();

// After each input: autoreleased objects go, cached textures are dropped.
void tearDownInput();

}  // namespace fuzz

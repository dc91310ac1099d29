// Encoding sound to the resource formats. Long tracks are Ogg Vorbis, short sounds FLAC
// (see ChooseFormat); the Ogg stream serial is fixed so two runs give the same bytes.
#pragma once

#include <string>

#include "output.h"
#include "synth.h"

namespace assetgen {

enum class AudioFormat { Flac, Ogg };

// Writes `path` + ".flac"/".ogg" (a resource path without extension) and records it.
void WriteAudio(Output& out, const std::string& path, const Buffer& mono, AudioFormat fmt);
// Ogg for anything longer than 20 s, FLAC below.
AudioFormat ChooseFormat(const Buffer& mono);
// Reads any file libsndfile opens, mixed to mono at its own rate; empty on failure.
Buffer ReadAudioFile(const std::string& file, int* rate);
// Rewrites every page's stream serial to `serial` and fixes the page checksums.
void FixOggSerial(std::string& bytes, uint32_t serial);

}  // namespace assetgen

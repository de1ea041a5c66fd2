// Who makes Velisto, as the About box and the printed pages name it.
#pragma once

inline constexpr const char* kMakerName = "Quorrin";
inline constexpr const char* kProductName = "Velisto";
// VELISTO_VERSION comes from project() in the top CMakeLists.txt.
inline constexpr const char* kProductVersion = "v" VELISTO_VERSION;
inline constexpr const char* kMakerWebAddress = "www.quorrin.net";
inline constexpr const char* kCopyrightLine =
    "Copyright (c) 2026 Quorrin. All rights reserved.";

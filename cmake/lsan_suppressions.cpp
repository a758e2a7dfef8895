// Leaks the sanitizer build is told to ignore, each a library's own that the game cannot free:
// fontconfig keeps its configuration and font caches for the life of the process and frees
// them only at FcFini, which the game does not call (the fonts are in use until exit); the
// D-Bus library that SDL loads keeps the buffer of a message it read for the process's life.
// Anything else leaked makes a normal quit exit non-zero.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
// Keeps the report of used suppressions out of the programs' own output.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

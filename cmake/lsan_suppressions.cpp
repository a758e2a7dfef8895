// Leaks the sanitizer build is told to ignore: fontconfig keeps its configuration and font
// caches for the life of the process and frees them only at FcFini, which the game does not
// call (the fonts are in use until exit).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
// Keeps the report of used suppressions out of the programs' own output.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

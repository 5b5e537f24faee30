// Under the address sanitizer, the leak checker reads the suppressions for Mesa's software
// renderer from the source tree, so that a window run reports only our own leaks.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_options() {
    return "suppressions=" STICKFOLK_LSAN_SUPPRESSIONS;
}
#endif

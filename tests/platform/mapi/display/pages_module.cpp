// A module whose dialog templates are the pages of display tables, loaded
// by the tests as a host loads a provider: its resources are found under
// its loader handle.
extern "C" __attribute__((visibility("default"))) int DisplayPagesModule() { return 1; }

// A shared library without DllGetClassObject, registered as a class server
// to show how activation refuses it.
extern "C" int ZtNoEntryLibraryMarker() { return 42; }

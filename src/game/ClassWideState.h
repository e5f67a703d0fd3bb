#pragma once
// The game's class-wide values (live records, catalogues, the language...)
// live for the process. ResetClassWideState() puts every one of them back to
// its process-start value, so that a test can play "a new process" without
// leaving the one it runs in.
//
// A class with class-wide values joins by registering its own reset once,
// from its .cpp:
//     namespace { const zalvora::ClassWideReset kReset{&MyClass::ResetClassWide}; }
namespace zalvora {

void ResetClassWideState();

struct ClassWideReset {
    explicit ClassWideReset(void (*reset)());
};

}  // namespace zalvora

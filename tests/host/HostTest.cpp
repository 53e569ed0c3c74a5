/*
 * Runs a host against a real module library and checks both sides of the exchange: loading and
 * registration, argument passing, error numbers, identity, cleanup and notices. Most tests use a
 * fixture that loads the module into a fresh host, call an operation by name and then read the
 * results from the host's variables. The loading tests build their hosts themselves, because they
 * need failures, a second host or no module at all. The host functions that a module calls are
 * shared by the whole process, so the order in which hosts are made and unloaded matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HostTestSupport.h"
#include "platform/DynamicLibrary.h"

namespace xop = zyra::xop;
using namespace host_test;
using zyra::zyrash::Variables;

namespace {

// The order and the exact spelling count, since the registration test compares this list with the
// text of every registered operation.
const std::vector<std::string> kTemplates = {
    "HostTestAdd number:a,number:b,varName:sum",
    "HostTestText string:text,varName:copy,varName:length",
    "HostTestFetch varName:source,varName:copy",
    "HostTestFrames number:x,number:y,number:frames,dataFolderAndName:wave,varName:made",
    "HostTestError number:error",
    "HostTestLock string:text,varName:result",
    "HostTestAllocate number:bytes,varName:result",
    "HostTestIdentity varName:module,varName:program,varName:window,varName:version",
    "HostTestNotice",
};

using HostModule = LoadedHost;

}  // namespace

TEST_F(HostModule, RegistersTheOperationsInOrder) {
    std::vector<std::string> registered;
    for (const auto& operation : host->Operations()) registered.push_back(operation.form.Text());
    EXPECT_EQ(registered, kTemplates);
    // Lookup ignores case and answers a pointer to the host's own entry, not to a copy.
    EXPECT_EQ(host->FindOperation("hosttestadd"), &host->Operations()[0]);
    EXPECT_EQ(host->FindOperation("HostTestMissing"), nullptr);
    std::string problem;
    // The fixture has already loaded the module, and a host takes only one at a time.
    EXPECT_FALSE(host->LoadModule(HOST_TEST_MODULE, &problem));
    EXPECT_NE(problem.find("already"), std::string::npos);
}

TEST(HostLoading, AFailedRegistrationUnloadsTheModule) {
    Host host;
    // Taken before the load, so that handles left over from a failed registration would show as a
    // difference.
    const size_t handlesBefore = host.Heap().LiveHandles();
    std::string problem;
    EXPECT_FALSE(host.LoadModule(HOST_TEST_MODULE_BROKEN, &problem));
    EXPECT_NE(problem.find("error 10004"), std::string::npos) << problem;
    EXPECT_NE(problem.find("HostTestFetch"), std::string::npos) << problem;
    // A refused operation undoes the whole load: no operation stays registered and the module does
    // not count as loaded.
    EXPECT_TRUE(host.Operations().empty());
    EXPECT_FALSE(host.ModuleLoaded());
    EXPECT_EQ(host.Heap().LiveHandles(), handlesBefore);
    // A good module loads afterwards.
    EXPECT_TRUE(host.LoadModule(HOST_TEST_MODULE, &problem)) << problem;

    // A second host in the process cannot serve a module: the host functions are the first one's.
    Host other;
    EXPECT_FALSE(other.LoadModule(HOST_TEST_MODULE, &problem));
    EXPECT_NE(problem.find("another host"), std::string::npos) << problem;
    // Without this unload the next call would be refused because a module is already loaded, and
    // the missing file would never be tried.
    host.UnloadModule();
    EXPECT_FALSE(host.LoadModule("/nonexistent/libmissing.so", &problem));
    EXPECT_NE(problem.find("cannot load the module /nonexistent/libmissing.so"), std::string::npos)
        << problem;
}

TEST(HostLoading, RegistrationRefusals) {
    Host host;
    auto handler = [](void*) -> int32_t { return 0; };
    // The block size follows from the template. Templates with one number parameter share it, so
    // the calls below can change the name and keep the size.
    const auto size = static_cast<xop::HostCount>(xop::ParameterBlockSize("Op number:a"));
    std::string problem;
    EXPECT_EQ(host.RegisterOperation("Op number:a", size, handler, &problem), 0) << problem;
    EXPECT_EQ(host.RegisterOperation("Bad number", size, handler, &problem), xop::kErrorBadTemplate);
    EXPECT_EQ(host.RegisterOperation(nullptr, size, handler, &problem), xop::kErrorBadTemplate);
    // Four bytes too few is a mismatch, and the message gives the size that the template asks for.
    EXPECT_EQ(host.RegisterOperation("Other number:a", size - 4, handler, &problem),
              xop::kErrorBlockSizeMismatch);
    EXPECT_NE(problem.find(std::to_string(size) + " bytes"), std::string::npos) << problem;
    // OP differs from Op only in case, so it is a duplicate even though its parameter has another
    // name.
    EXPECT_EQ(host.RegisterOperation("OP number:b", size, handler, &problem), xop::kErrorDuplicateOperation);
    EXPECT_EQ(host.RegisterOperation("Other number:a", size, nullptr, &problem), xop::kErrorBadMessageItems);
    // Output variable lists and options are not this host's.
    const char* form = "Third number:a";
    // The message carries six items in a fixed order: the template, two lists of output variables,
    // the block size, the handler and the options.
    const intptr_t items[] = {Item(form), Item("V_flag"), Item(""), size, Item(+handler), 0};
    EXPECT_EQ(host.Send(xop::kMessageRegisterOperation, items, 6), xop::kErrorBadTemplate);
    const intptr_t options[] = {Item(form), Item(""), Item(""), size, Item(+handler), 1};
    EXPECT_EQ(host.Send(xop::kMessageRegisterOperation, options, 6), xop::kErrorBadTemplate);
    // The same template succeeds now, which shows that the two refusals above did not register it.
    const intptr_t good[] = {Item(form), Item(""), Item(""), size, Item(+handler), 0};
    EXPECT_EQ(host.Send(xop::kMessageRegisterOperation, good, 6), 0);
    // One item short is reported as bad items, although the name is also taken by now.
    EXPECT_EQ(host.Send(xop::kMessageRegisterOperation, good, 5), xop::kErrorBadMessageItems);
    // Only Op and Third were accepted.
    EXPECT_EQ(host.Operations().size(), 2u);
}

TEST_F(HostModule, NumbersStringsAndFetchedStrings) {
    EXPECT_EQ(Call("HostTestAdd", {Number(2), Number(3.5), Name("sum")}), 0);
    EXPECT_EQ(host->Vars().Number("SUM"), 5.5);
    // The length of 5 is given because the text holds a zero byte, at which a plain C string would
    // end after one character.
    EXPECT_EQ(Call("HostTestText", {Text(std::string("a\0b\"c", 5)), Name("copy"), Name("length")}), 0);
    EXPECT_EQ(host->Vars().Text("copy"), std::string("a\0b\"c", 5));
    EXPECT_EQ(host->Vars().Number("length"), 5);
    ASSERT_EQ(host->Vars().SetString("source", "text", 4), 0);
    EXPECT_EQ(Call("HostTestFetch", {Name("source"), Name("copy")}), 0);
    EXPECT_EQ(host->Vars().Text("copy"), "text");
    // The handles made for string arguments are gone after the call.
    const size_t handles = host->Heap().LiveHandles();
    EXPECT_EQ(Call("HostTestText", {Text("xyz"), Name("copy"), Name("length")}), 0);
    // An equal count means that the handle made for the text argument was released, while the
    // variables keep their own contents.
    EXPECT_EQ(host->Heap().LiveHandles(), handles);
}

TEST_F(HostModule, HostErrorsOfHandlers) {
    // An absent parameter.
    EXPECT_EQ(Call("HostTestAdd", {Number(1), Argument::Missing(), Name("sum")}),
              xop::kErrorMissingParameter);
    // Leaving arguments off the end gives the same error as passing one marked as missing.
    EXPECT_EQ(Call("HostTestAdd", {Number(1)}), xop::kErrorMissingParameter);
    // Neither failed call created the result variable.
    EXPECT_EQ(host->Vars().KindOf("sum"), Variables::Kind::None);
    // A missing string handle, a string longer than the module's buffer.
    EXPECT_EQ(Call("HostTestText", {Argument::OfHandle(nullptr), Name("c"), Name("n")}),
              xop::kErrorNoStringHandle);
    EXPECT_EQ(Call("HostTestFetch", {Name("nothing"), Name("c")}), xop::kErrorNoStringHandle);
    // The limit lies between 260 characters, which pass, and 261, which do not.
    EXPECT_EQ(Call("HostTestText", {Text(std::string(261, 'x')), Name("c"), Name("n")}),
              xop::kErrorStringTooLong);
    EXPECT_EQ(Call("HostTestText", {Text(std::string(260, 'x')), Name("c"), Name("n")}), 0);
    // No memory, for the module and for the host's own string handle.
    host->Heap().SetLimit(host->Heap().LiveBytes() + 100);
    // Only 100 bytes are free above what is live, so 1000 fail inside the module while 50 succeed.
    EXPECT_EQ(Call("HostTestAllocate", {Number(1000), Name("r")}), xop::kErrorNoMemory);
    EXPECT_EQ(Call("HostTestAllocate", {Number(50), Name("r")}), 0);
    EXPECT_EQ(host->Vars().Number("r"), 0);
    std::string problem;
    // The 200 bytes of text do not fit in the 100 left, so the call fails over the argument itself
    // and the message names its parameter. It goes to the host directly because the fixture's Call
    // drops the message.
    EXPECT_EQ(host->Call(*host->FindOperation("HostTestText"),
                         {Text(std::string(200, 'y')), Name("c"), Name("n")}, &problem),
              xop::kErrorNoMemory);
    EXPECT_NE(problem.find("text"), std::string::npos) << problem;
    host->Heap().SetLimit(SIZE_MAX);
    // A result that cannot be stored: the name belongs to a string variable.
    EXPECT_EQ(Call("HostTestAdd", {Number(1), Number(2), Name("c")}), xop::kErrorNotNumericVariable);
    // Here c became a string variable in the calls above, so the length cannot be stored in it.
    EXPECT_EQ(Call("HostTestText", {Text("t"), Name("sum2"), Name("c")}), xop::kErrorNotNumericVariable);
    // The module's own error numbers pass through.
    for (int32_t error : {xop::kErrorMissingParameter, xop::kErrorNoStringHandle, xop::kErrorStringTooLong,
                          xop::kErrorNoMemory, xop::kErrorNotInThisVersion})
        EXPECT_EQ(Call("HostTestError", {Number(error)}), error);
}

TEST_F(HostModule, ArgumentsThatDoNotFitTheirParameters) {
    const auto& add = *host->FindOperation("HostTestAdd");
    std::string problem;
    EXPECT_EQ(host->Call(add, {Text("1"), Number(2), Name("s")}, &problem), xop::kErrorBadMessageItems);
    EXPECT_EQ(host->Call(add, {Number(1), Number(2), Name("not a name")}, &problem), xop::kErrorBadName);
    // A name may have 31 characters; 32 is one too many.
    EXPECT_EQ(host->Call(add, {Number(1), Number(2), Name(std::string(32, 'n'))}, &problem),
              xop::kErrorBadName);
    // An extra argument is refused and not ignored.
    EXPECT_EQ(host->Call(add, {Number(1), Number(2), Name("s"), Number(4)}, &problem),
              xop::kErrorBadMessageItems);
    EXPECT_EQ(host->Call(add, {Number(1), Number(2), Name(std::string(31, 'n'))}, &problem), 0) << problem;
}

TEST_F(HostModule, HandleLockingThroughTheExportedFunctions) {
    for (const char* text : {"", "abc", "a longer text of the string parameter"}) {
        EXPECT_EQ(Call("HostTestLock", {Text(text), Name("result")}), 0);
        // The operation stores the number of its first failed check, so 0 means that all of them
        // passed.
        EXPECT_EQ(host->Vars().Number("result"), 0) << "first failed check for '" << text << "'";
    }
    EXPECT_EQ(Call("HostTestLock", {Argument::OfHandle(nullptr), Name("result")}), xop::kErrorNoStringHandle);
}

TEST_F(HostModule, IdentityAndVersion) {
    ASSERT_EQ(Call("HostTestIdentity", {Name("m"), Name("p"), Name("w"), Name("v")}), 0);
    // The module answers 1 for an identity that it received, so m and p are flags and not
    // addresses.
    EXPECT_EQ(host->Vars().Number("m"), 1);
    EXPECT_EQ(host->Vars().Number("p"), 1);
    EXPECT_EQ(host->Vars().Number("w"), 0);  // no main window
    EXPECT_EQ(host->Vars().Number("v"), 621);
    EXPECT_EQ(xop::GetXOPModule(), host->ModuleIdentity());

    int window = 0;
    // The old host has to go first. Assigning the new one directly would build it while the old
    // one still exists, and the host functions would still belong to the old one.
    host.reset();
    host = std::make_unique<Host>(199, &window);
    std::string problem;
    ASSERT_TRUE(host->LoadModule(HOST_TEST_MODULE, &problem)) << problem;
    ASSERT_EQ(Call("HostTestIdentity", {Name("m"), Name("p"), Name("w"), Name("v")}), 0);
    EXPECT_EQ(host->Vars().Number("w"), 1);
    EXPECT_EQ(host->Vars().Number("v"), 199);
    // The window is handed through as a bare address, so any object can stand for it.
    EXPECT_EQ(xop::GetIgorClientHWND(), &window);
}

TEST_F(HostModule, CleanupMessageBeforeUnloading) {
    zyra::platform::DynamicLibrary module;  // keeps the module's counter alive past the unload
    ASSERT_TRUE(module.Load(HOST_TEST_MODULE));
    auto cleanups = reinterpret_cast<int32_t (*)()>(module.Find("HostTestCleanups"));
    ASSERT_NE(cleanups, nullptr);
    // The counter is compared with its value before the unload, so cleanups from earlier tests do
    // not matter.
    const int32_t before = cleanups();
    host->UnloadModule();
    EXPECT_EQ(cleanups(), before + 1);
    EXPECT_TRUE(host->Operations().empty());
    // Once the module is gone, the shared host functions no longer report an identity.
    EXPECT_EQ(xop::GetXOPModule(), nullptr);
}

TEST_F(HostModule, NoticesGoToTheSink) {
    std::vector<std::string> notices;
    // The sink receives a view of the text, and emplace_back makes a string of its own from it.
    host->SetNoticeSink([&](std::string_view text) { notices.emplace_back(text); });
    EXPECT_EQ(Call("HostTestNotice", {}), 0);
    // The carriage return at the end is part of the module's notice and reaches the sink
    // unchanged.
    EXPECT_EQ(notices, std::vector<std::string>{"HostTestNotice ran\r"});
    EXPECT_EQ(host->Notices(), 1);
}

// The extension module zyra._zyra: the Python host's few entry points. It
// maps Python values onto an operation's parameters by the registered
// template and back; everything else is the module's and the host library's.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstring>
#include <string>
#include <vector>

#include "HostErrorText.h"
#include "PythonHost.h"
#include "Wave.h"

namespace py = pybind11;

namespace zyra::python {

namespace {

bool IsInput(xop::ParameterKind kind) {
    return kind == xop::ParameterKind::Number || kind == xop::ParameterKind::String;
}

bool IsText(const py::handle& object) {
    return PyUnicode_Check(object.ptr()) || PyBytes_Check(object.ptr());
}

std::string Quoted(const zyrash::Operation& operation) {
    return operation.form.Name() + " (" + operation.form.Text() + ")";
}

// The module's 8-bit text is UTF-8 on this system; str goes over as such,
// bytes as they are. A NUL would end the text early inside the module.
std::string TextOf(const zyrash::Operation& operation, const zyrash::OperationParameter& parameter,
                   const py::handle& object) {
    std::string text;
    if (PyUnicode_Check(object.ptr())) {
        Py_ssize_t length = 0;
        const char* utf8 = PyUnicode_AsUTF8AndSize(object.ptr(), &length);
        // Null comes with a Python exception already set, for instance for a str with a lone
        // surrogate, which UTF-8 cannot encode; error_already_set carries it on to the caller.
        if (!utf8) throw py::error_already_set();
        text.assign(utf8, static_cast<size_t>(length));
    } else if (PyBytes_Check(object.ptr())) {
        text.assign(PyBytes_AS_STRING(object.ptr()), static_cast<size_t>(PyBytes_GET_SIZE(object.ptr())));
    } else {
        throw py::type_error(Quoted(operation) + ": " + parameter.name + " takes a str, not " +
                             std::string(Py_TYPE(object.ptr())->tp_name));
    }
    if (text.find('\0') != std::string::npos)
        throw py::value_error(Quoted(operation) + ": " + parameter.name + " holds a NUL character");
    return text;
}

double NumberOf(const zyrash::Operation& operation, const zyrash::OperationParameter& parameter,
                const py::handle& object) {
    // PyFloat_AsDouble would refuse text as well, but without naming the operation and parameter.
    if (IsText(object))
        throw py::type_error(Quoted(operation) + ": " + parameter.name + " takes a number, not text");
    // Takes an int or an object with __float__ or __index__ too; an int too large for a double
    // raises OverflowError.
    const double value = PyFloat_AsDouble(object.ptr());
    // -1.0 is both the error mark and a valid number, so only a pending Python exception tells a
    // failure from a caller's real -1.
    if (value == -1.0 && PyErr_Occurred()) throw py::error_already_set();
    return value;
}

Value ValueOf(const zyrash::Operation& operation, const zyrash::OperationParameter& parameter,
              const py::handle& object, bool text) {
    Value value;
    if (text) {
        value.kind = Value::Kind::Text;
        value.text = TextOf(operation, parameter, object);
    } else {
        value.kind = Value::Kind::Number;
        value.number = NumberOf(operation, parameter, object);
    }
    return value;
}

// An input takes its parameter's kind; a variable set before the call takes
// text for str and bytes, else a number.
Value InputOf(const zyrash::Operation& operation, const zyrash::OperationParameter& parameter,
              const py::handle& object) {
    if (IsInput(parameter.kind))
        return ValueOf(operation, parameter, object, parameter.kind == xop::ParameterKind::String);
    return ValueOf(operation, parameter, object, IsText(object));
}

// Positional values fill the number and string parameters in order; a
// keyword names any parameter: an input, or a variable to preset.
std::vector<Value> ValuesOf(const zyrash::Operation& operation, const py::tuple& arguments,
                            const py::dict& keywords) {
    const auto& parameters = operation.form.Parameters();
    std::vector<Value> values(parameters.size());
    std::vector<bool> given(parameters.size(), false);
    // The first parameter not yet passed over. For a number a, a varName v and a string s, the
    // arguments (5, "x") go to index 0 and, after the inner loop skips v, to index 2.
    size_t next = 0;
    for (const py::handle& argument : arguments) {
        while (next < parameters.size() && !IsInput(parameters[next].kind)) ++next;
        if (next == parameters.size()) {
            size_t inputs = 0;
            for (const auto& parameter : parameters) inputs += IsInput(parameter.kind) ? 1 : 0;
            throw py::type_error(Quoted(operation) + " takes " + std::to_string(inputs) + " inputs, " +
                                 std::to_string(arguments.size()) + " given");
        }
        values[next] = InputOf(operation, parameters[next], argument);
        given[next++] = true;
    }
    // Keywords run after the positional values, so given also catches an input named by keyword
    // that already got its value by position.
    for (const auto& [key, object] : keywords) {
        const std::string name = py::str(key);
        size_t i = 0;
        while (i < parameters.size() && parameters[i].name != name) ++i;
        if (i == parameters.size())
            throw py::type_error(Quoted(operation) + " has no parameter '" + name + "'");
        if (given[i]) throw py::type_error(Quoted(operation) + ": " + name + " is given twice");
        // Call passes only the folder and name for such a parameter, so a value given here would
        // have nowhere to go.
        if (parameters[i].kind == xop::ParameterKind::DataFolderAndName)
            throw py::type_error(Quoted(operation) + ": " + name + " is an output");
        values[i] = InputOf(operation, parameters[i], object);
        given[i] = true;
    }
    // Every input needs a value, as nothing here supplies defaults; a varName left out stays
    // Kind::None, which Call takes as no preset.
    for (size_t i = 0; i < parameters.size(); ++i)
        if (IsInput(parameters[i].kind) && !given[i])
            throw py::type_error(Quoted(operation) + ": no value for " + parameters[i].name);
    return values;
}

// numpy's name for a host number type; none for a type the host does not make.
const char* DtypeName(int32_t type) {
    // Complex and unsigned are flags added to a base type, so only the listed combinations match;
    // an unsigned float or a complex integer falls through to nullptr.
    switch (type) {
        case xop::kNumberTypeFloat: return "float32";
        case xop::kNumberTypeDouble: return "float64";
        case xop::kNumberTypeFloat | xop::kNumberTypeComplex: return "complex64";
        case xop::kNumberTypeDouble | xop::kNumberTypeComplex: return "complex128";
        case xop::kNumberTypeInt8: return "int8";
        case xop::kNumberTypeInt16: return "int16";
        case xop::kNumberTypeInt32: return "int32";
        case xop::kNumberTypeInt8 | xop::kNumberTypeUnsigned: return "uint8";
        case xop::kNumberTypeInt16 | xop::kNumberTypeUnsigned: return "uint16";
        case xop::kNumberTypeInt32 | xop::kNumberTypeUnsigned: return "uint32";
        default: return nullptr;
    }
}

// The wave's own memory as an array. The host's first dimension varies
// fastest, so the shape reads backwards: (frames, rows, columns).
py::object ArrayOf(const zyrash::TakenWave& wave) {
    // Made before the type is checked: from here on the capsule owns the block, so the throw below
    // releases it too.
    py::capsule owner(wave.block, [](void* block) { PythonHost::ReleaseLent(static_cast<char*>(block)); });
    const char* dtype = DtypeName(wave.type);
    if (!dtype) throw py::value_error("a wave of number type " + std::to_string(wave.type));
    std::vector<py::ssize_t> shape;
    // For example, sizes 512, 256, 10 with three dimensions are pushed from d = 2 down to 0 and
    // give the shape (10, 256, 512). With no strides given the array is laid out in C order, last
    // index fastest, which matches the memory.
    for (int32_t d = wave.dimensions - 1; d >= 0; --d) shape.push_back(wave.sizes[static_cast<size_t>(d)]);
    // Passing owner as the base makes the array refer to the block instead of copying it, and
    // keeps the capsule for as long as the array or a view of it lives. The data starts
    // kDataOffset bytes into the block.
    return py::array(py::dtype(dtype), shape, wave.block + zyrash::Wave::kDataOffset, owner);
}

// Must run with the GIL held. Wave blocks pass from the values to arrays one by one, so a failure
// partway leaves some with arrays and some still to be released.
py::list OutputsOf(std::vector<Value>& outputs) {
    py::list list;
    size_t i = 0;
    try {
        for (; i < outputs.size(); ++i) {
            Value& output = outputs[i];
            switch (output.kind) {
                case Value::Kind::None:
                    list.append(py::none());
                    break;
                case Value::Kind::Number:
                    list.append(py::float_(output.number));
                    break;
                case Value::Kind::Text: {
                    // Bytes that are not valid UTF-8 become U+FFFD, so that odd text does not cost
                    // the caller the outputs of a finished call.
                    PyObject* text = PyUnicode_DecodeUTF8(output.text.data(),
                                                          static_cast<Py_ssize_t>(output.text.size()), "replace");
                    if (!text) throw py::error_already_set();
                    list.append(py::reinterpret_steal<py::object>(text));
                    break;
                }
                case Value::Kind::Wave: {
                    zyrash::TakenWave wave = output.wave;
                    output.kind = Value::Kind::None;  // the array's owner has the block now
                    list.append(ArrayOf(wave));
                    break;
                }
            }
        }
    } catch (...) {
        // Entries before i have handed their blocks to arrays, which go with the list. Entry i, if
        // its wave was already taken, is None by now and is not released twice.
        for (; i < outputs.size(); ++i)
            if (outputs[i].kind == Value::Kind::Wave) PythonHost::ReleaseLent(outputs[i].wave.block);
        throw;
    }
    return list;
}

// The reference points into the loaded module's registrations, so it is good only while that
// module stays loaded.
const zyrash::Operation& OperationNamed(const std::string& name) {
    if (!PythonHost::Instance().Loaded()) throw py::value_error("no module is loaded");
    const zyrash::Operation* operation = PythonHost::Instance().Find(name);
    if (!operation) throw py::value_error("no operation " + name);
    return *operation;
}

}  // namespace

}  // namespace zyra::python

PYBIND11_MODULE(_zyra, module) {
    using zyra::python::PythonHost;
    module.doc() =
        "The Python host over the in-process host library. Use the zyra package; "
        "these entry points are its plumbing.";

    module.def(
        "load",
        [](const std::string& path) {
            std::string problem;
            bool loaded;
            {
                // The GIL is let go before Load waits for its turn and taken again at the end of
                // this block, before the result becomes a Python str. Other Python threads go on
                // while a slow load runs.
                py::gil_scoped_release unlocked;
                loaded = PythonHost::Instance().Load(path, &problem);
            }
            return loaded ? std::string() : problem;
        },
        py::arg("path"), "Loads the module; answers '' or why it could not be loaded.");
    module.def(
        "unload", [] {
            py::gil_scoped_release unlocked;
            PythonHost::Instance().Unload();
        },
        "Tells the module to clean up and unloads it.");
    module.def(
        "module_path", [] { return PythonHost::Instance().ModulePath(); },
        "The loaded module's path; '' when none is loaded.");
    module.def(
        "operations",
        [] {
            py::list operations;
            for (const auto& operation : PythonHost::Instance().Operations()) {
                py::list parameters;
                for (const auto& parameter : operation.form.Parameters())
                    parameters.append(
                        py::make_tuple(zyra::zyrash::ParameterKindName(parameter.kind), parameter.name));
                operations.append(py::make_tuple(operation.form.Name(), operation.form.Text(), parameters));
            }
            return operations;
        },
        "(name, template, [(kind, name), ...]) of each registered operation, in registration order.");
    module.def(
        "call",
        [](const std::string& name, const py::tuple& arguments, const py::dict& keywords) {
            // Name and arguments are checked first, with the GIL held. Mistakes there raise a
            // Python exception, while an error from the host is returned in the tuple as a number.
            const zyra::zyrash::Operation& operation = zyra::python::OperationNamed(name);
            const std::vector<zyra::python::Value> values = zyra::python::ValuesOf(operation, arguments, keywords);
            zyra::python::CallOutcome outcome;
            {
                py::gil_scoped_release unlocked;
                // values and outcome hold only C++ data, so Call can run without the GIL; the
                // conversion to Python objects waits until it is held again.
                outcome = PythonHost::Instance().Call(operation, values);
            }
            py::list outputs = zyra::python::OutputsOf(outcome.outputs);
            return py::make_tuple(outcome.hostError, outcome.problem, outputs);
        },
        py::arg("name"), py::arg("arguments"), py::arg("keywords"),
        "Runs one operation; answers (host error, problem, outputs in template order).");
    module.def(
        "host_error_text",
        [](int32_t error) {
            // A std::string cannot be built from a null pointer, so a null answer is turned into
            // empty text first.
            const char* text = zyra::zyrash::HostErrorText(error);
            return std::string(text ? text : "");
        },
        py::arg("error"), "The host's words for one of its error numbers; '' for a number it does not know.");
    // Falls when Python frees an array, not when a call ends; a view the caller keeps also keeps
    // its block counted.
    module.def("lent_blocks", &PythonHost::LentBlocks, "Wave blocks held by arrays now.");
    module.def(
        "heap_use",
        [] {
            const PythonHost::HeapUse use = PythonHost::Instance().Heap();
            return py::make_tuple(use.handles, use.pointers, use.bytes);
        },
        "(handles, pointers, bytes) the host's heap holds now.");
}

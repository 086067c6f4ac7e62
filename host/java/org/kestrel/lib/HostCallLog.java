package org.kestrel.lib;

import java.util.ArrayList;
import java.util.List;

/**
 * Every call the game makes into the host stand-ins, in the order they came,
 * written as CLASS.METHOD(ARGS) with the class path and string arguments in
 * double quotes, so a test can compare them line by line.
 */
public final class HostCallLog {
    private static final List<String> calls = new ArrayList<>();

    private HostCallLog() {}

    public static synchronized void record(String classPath, String method, String... arguments) {
        StringBuilder line = new StringBuilder(classPath).append('.').append(method).append('(');
        for (int i = 0; i < arguments.length; ++i) {
            if (i > 0)
                line.append(", ");
            line.append(quoted(arguments[i]));
        }
        calls.add(line.append(')').toString());
    }

    /** The calls so far; the log starts again empty. */
    public static synchronized String[] take() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }

    public static synchronized int count() {
        return calls.size();
    }

    static String quoted(String text) {
        if (text == null)
            return "null";
        StringBuilder out = new StringBuilder("\"");
        for (char c : text.toCharArray()) {
            if (c == '"' || c == '\\')
                out.append('\\');
            out.append(c);
        }
        return out.append('"').toString();
    }
}

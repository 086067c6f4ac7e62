package velvetine.check;

import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.List;

/** The native methods a class declares, by name. */
public final class Natives {
    private Natives() {}

    public static String[] declaredIn(String className) throws ClassNotFoundException {
        List<String> names = new ArrayList<>();
        for (Method method : Class.forName(className).getDeclaredMethods())
            if (Modifier.isNative(method.getModifiers())) names.add(method.getName());
        return names.toArray(new String[0]);
    }
}

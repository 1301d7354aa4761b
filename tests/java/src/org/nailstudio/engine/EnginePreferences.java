package org.nailstudio.engine;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.Set;
import java.util.TreeMap;
import java.util.TreeSet;
import javax.xml.parsers.DocumentBuilderFactory;
import javax.xml.parsers.ParserConfigurationException;
import org.w3c.dom.Element;
import org.w3c.dom.Node;
import org.w3c.dom.NodeList;
import org.xml.sax.SAXException;

/**
 * The engine's preferences as the test host keeps them, the way an Android host's
 * SharedPreferences named "UserDefault" would: typed values in memory; the put methods wait in
 * an editor until apply(), which merges them and writes the whole map, when a file is set, in the
 * XML form of Android's shared-preferences file (boolean, int, long, float, string, set and null
 * entries). A get of an absent key, or of one holding another type (where Android throws
 * ClassCastException), answers the default. The host's own writes (hostPut) go in at once.
 */
public final class EnginePreferences {
    private static final Map<String, Object> values = new TreeMap<>();
    private static final Map<String, Object> editor = new LinkedHashMap<>();
    private static Path file;
    private static int applies;

    /** Name of a method that throws instead of doing its work (tests of the bridge), or null. */
    public static volatile String throwFrom;

    private EnginePreferences() {}

    /**
     * Replaces the values with those of the shared-preferences file {@code path}, as an Android
     * host reads its file when the process starts; a missing file gives no values.
     */
    public static synchronized void load(Path path) {
        values.clear();
        editor.clear();
        if (!Files.exists(path)) {
            return;
        }
        try {
            final Element map = DocumentBuilderFactory.newInstance().newDocumentBuilder()
                    .parse(path.toFile()).getDocumentElement();
            for (Node node = map.getFirstChild(); node != null; node = node.getNextSibling()) {
                if (node instanceof Element entry) {
                    values.put(entry.getAttribute("name"), valueOf(entry));
                }
            }
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        } catch (ParserConfigurationException | SAXException e) {
            throw new IllegalStateException("not a preferences file: " + path, e);
        }
    }

    private static Object valueOf(Element entry) {
        final String value = entry.getAttribute("value");
        return switch (entry.getTagName()) {
            case "boolean" -> Boolean.valueOf(value);
            case "int" -> Integer.valueOf(value);
            case "long" -> Long.valueOf(value);
            case "float" -> Float.valueOf(value);
            case "string" -> entry.getTextContent();
            case "set" -> {
                final Set<String> items = new TreeSet<>();
                final NodeList strings = entry.getElementsByTagName("string");
                for (int i = 0; i < strings.getLength(); ++i) {
                    items.add(strings.item(i).getTextContent());
                }
                yield items;
            }
            case "null" -> null;
            default -> throw new IllegalStateException("unknown entry " + entry.getTagName());
        };
    }

    /** Where apply() writes the map from now on; null: nowhere. */
    public static synchronized void setFile(Path path) {
        file = path;
    }

    public static synchronized boolean getBoolean(String key, boolean defValue) {
        return get("getBoolean", key, Boolean.class, defValue);
    }

    public static synchronized int getInt(String key, int defValue) {
        return get("getInt", key, Integer.class, defValue);
    }

    public static synchronized float getFloat(String key, float defValue) {
        return get("getFloat", key, Float.class, defValue);
    }

    public static synchronized boolean contains(String key) {
        maybeThrow("contains");
        return values.containsKey(key);
    }

    public static synchronized void putBoolean(String key, boolean value) {
        edit("putBoolean", key, value);
    }

    public static synchronized void putInt(String key, int value) {
        edit("putInt", key, value);
    }

    public static synchronized void putFloat(String key, float value) {
        edit("putFloat", key, value);
    }

    public static synchronized void apply() {
        maybeThrow("apply");
        values.putAll(editor);
        editor.clear();
        ++applies;
        write();
    }

    // -- the host's own side --

    /**
     * The host writes {@code key} itself, at once: a Boolean, Integer, Long, Float, String, a
     * Set of Strings, or null (what putString(key, null) stores).
     */
    public static synchronized void hostPut(String key, Object value) {
        values.put(key, value);
        write();
    }

    /** A copy of the values (the editor's puts not yet applied are not in it). */
    public static synchronized Map<String, Object> values() {
        return new TreeMap<>(values);
    }

    /** How many times apply() was called. */
    public static synchronized int applies() {
        return applies;
    }

    /** The values in the XML form of Android's shared-preferences file. */
    public static synchronized String xml() {
        final StringBuilder out = new StringBuilder(
                "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n");
        if (values.isEmpty()) {
            return out.append("<map />\n").toString();
        }
        out.append("<map>\n");
        for (final Map.Entry<String, Object> entry : values.entrySet()) {
            final String name = " name=\"" + escape(entry.getKey()) + "\"";
            final Object value = entry.getValue();
            out.append("    ");
            if (value == null) {
                out.append("<null").append(name).append(" />\n");
            } else if (value instanceof String text) {
                out.append("<string").append(name).append(">").append(escape(text))
                        .append("</string>\n");
            } else if (value instanceof Set<?> set) {
                out.append("<set").append(name).append(">\n");
                for (final Object item : new TreeSet<>(set)) {
                    out.append("        <string>").append(escape((String) item))
                            .append("</string>\n");
                }
                out.append("    </set>\n");
            } else {
                final String type = value instanceof Boolean ? "boolean"
                        : value instanceof Integer ? "int"
                        : value instanceof Long ? "long"
                        : "float";
                out.append("<").append(type).append(name).append(" value=\"").append(value)
                        .append("\" />\n");
            }
        }
        return out.append("</map>\n").toString();
    }

    private static <T> T get(String method, String key, Class<T> type, T defValue) {
        maybeThrow(method);
        final Object value = values.get(key);
        try {
            return value != null ? type.cast(value) : defValue;
        } catch (ClassCastException e) {
            return defValue;  // what an Android host does with SharedPreferences' exception
        }
    }

    private static void edit(String method, String key, Object value) {
        maybeThrow(method);
        editor.put(key, value);
    }

    private static void maybeThrow(String method) {
        if (method.equals(throwFrom)) {
            throw new IllegalStateException("thrown by EnginePreferences." + method);
        }
    }

    private static void write() {
        if (file == null) {
            return;
        }
        try {
            final Path temporary = file.resolveSibling(file.getFileName() + ".new");
            Files.writeString(temporary, xml(), StandardCharsets.UTF_8);
            Files.move(temporary, file, StandardCopyOption.REPLACE_EXISTING,
                    StandardCopyOption.ATOMIC_MOVE);
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    private static String escape(String text) {
        return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
                .replace("\"", "&quot;");
    }
}

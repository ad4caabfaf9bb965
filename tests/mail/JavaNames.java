// The display names of a message's From, To and Cc, each with its address,
// as Jakarta Mail reads them with its default settings (strict address parsing, strict decoding of
// encoded words): what a Java mail program shows.
//
// usage: java -cp <jakarta-mail.jar>:<jakarta-activation.jar> JavaNames.java FILE...
//        prints a line for each file: {"From": [[name, address], ...], "To": [...], "Cc": [...]} as JSON
import jakarta.mail.Address;
import jakarta.mail.Message;
import jakarta.mail.Session;
import jakarta.mail.internet.InternetAddress;
import jakarta.mail.internet.MimeMessage;
import java.io.FileInputStream;
import java.io.InputStream;
import java.util.Properties;

public class JavaNames {
    public static void main(String[] args) throws Exception {
        for (String file : args) System.out.println(read(file));
    }

    private static String read(String file) throws Exception {
        MimeMessage message;
        try (InputStream in = new FileInputStream(file)) {
            message = new MimeMessage(Session.getInstance(new Properties()), in);
        }
        StringBuilder out = new StringBuilder("{");
        out.append("\"From\": ").append(names(message.getFrom()));
        out.append(", \"To\": ").append(names(message.getRecipients(Message.RecipientType.TO)));
        out.append(", \"Cc\": ").append(names(message.getRecipients(Message.RecipientType.CC)));
        return out.append("}").toString();
    }

    private static String names(Address[] addresses) {
        StringBuilder out = new StringBuilder("[");
        if (addresses != null) {
            for (int i = 0; i < addresses.length; ++i) {
                if (i > 0) out.append(", ");
                InternetAddress mailbox = (InternetAddress) addresses[i];
                String personal = mailbox.getPersonal();
                String address = mailbox.getAddress();
                out.append("[").append(json(personal == null ? "" : personal)).append(", ");
                out.append(json(address == null ? "" : address)).append("]");
            }
        }
        return out.append("]").toString();
    }

    // A JSON string of plain ASCII: every other character as \\uXXXX.
    private static String json(String text) {
        StringBuilder out = new StringBuilder("\"");
        for (char c : text.toCharArray()) {
            if (c == '"' || c == '\\') {
                out.append('\\').append(c);
            } else if (c < 0x20 || c > 0x7E) {
                out.append(String.format("\\u%04x", (int) c));
            } else {
                out.append(c);
            }
        }
        return out.append('"').toString();
    }
}
